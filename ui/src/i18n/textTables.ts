// Reading a table of texts in the interface language: the one rule every catalog and feature copy
// table follows, so no view or copy module chooses between languages by itself.
import { selectPluralForms } from "./plural";

export type TranslationValues = Record<string, string | number>;

/** Each language's texts; English is complete and answers for any key the other language lacks. */
export interface TextTables<Key extends string> {
  en: Readonly<Record<Key, string>>;
  ru: Readonly<Partial<Record<Key, string>>>;
}

/**
 * Fills each {name} literally, in the order the values were written; text inserted by an earlier
 * value is searched by the later ones. Unknown placeholders stay as written.
 */
export function fillPlaceholders(text: string, values: TranslationValues = {}): string {
  let result = text;
  for (const [name, value] of Object.entries(values)) {
    // split/join: no pattern syntax, so "$&" or backslashes in a value are inserted as they are.
    result = result.split(`{${name}}`).join(String(value));
  }
  return result;
}

/**
 * The text of a key in the language, else the English one, else "" (keys may come from stored
 * data, so only the tables' own keys count). A numeric `count` picks the word forms of the text's
 * plural blocks; placeholders given a value are filled.
 */
export function lookupText(
  tables: TextTables<string>,
  language: string,
  key: string,
  values?: TranslationValues,
): string {
  const table = Object.hasOwn(tables, language) ? tables[language as keyof TextTables<string>] : undefined;
  const text =
    table && Object.hasOwn(table, key) ? table[key] : Object.hasOwn(tables.en, key) ? tables.en[key] : undefined;
  if (text === undefined) {
    return "";
  }
  const counted = typeof values?.count === "number" ? selectPluralForms(language, text, values.count) : text;
  return fillPlaceholders(counted, values);
}

/** A lookup of one table set, with keys checked when compiling; read it in views through useTranslator. */
export function textLookup<Key extends string>(
  tables: TextTables<Key>,
): (language: string, key: Key, values?: TranslationValues) => string {
  return (language, key, values) => lookupText(tables, language, key, values);
}
