import { en, type CatalogKey } from "./catalog.en";
import { ru } from "./catalog.ru";
import { formattingLocale } from "./locale";
import { selectPluralForms } from "./plural";

export type Language = "ru" | "en";
export type TranslationValues = Record<string, string | number>;

const tables: Record<string, Readonly<Record<string, string>>> = { en, ru };
const english: Readonly<Record<string, string>> = en;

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
 * The text of a catalog key, checked at compile time; see translateUncheckedKey for keys from data.
 * A numeric `count` also picks the word forms of the text's plural blocks ("1 check", "5 checks").
 */
export function translate(language: string, key: CatalogKey, values?: TranslationValues): string {
  return translateUncheckedKey(language, key, values);
}

/**
 * The lookup for keys that come from stored or imported data and so cannot be checked when
 * compiling: the language's text, else the English one, else "".
 */
export function translateUncheckedKey(language: string, key: string, values?: TranslationValues): string {
  const table = Object.hasOwn(tables, language) ? tables[language] : undefined;
  const text =
    table && Object.hasOwn(table, key) ? table[key] : Object.hasOwn(english, key) ? english[key] : undefined;
  if (text === undefined) {
    return "";
  }
  const counted = typeof values?.count === "number" ? selectPluralForms(language, text, values.count) : text;
  return fillPlaceholders(counted, values);
}

export function hasTranslation(key: string): boolean {
  return Object.hasOwn(english, key);
}

export function sectionTitle(language: string, sectionId: string): string {
  return translateUncheckedKey(language, `section.${sectionId}`);
}

export { formattingLocale };

export type { CatalogKey };

export function slotLabel(language: string, slot: string): string {
  return translate(language, slot === "a" ? "reference.trackA" : "reference.referenceB");
}
