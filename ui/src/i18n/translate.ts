import { en, type CatalogKey } from "./catalog.en";
import { ru } from "./catalog.ru";
import { formattingLocale } from "./locale";
import { fillPlaceholders, lookupText, type TextTables, type TranslationValues } from "./textTables";

export type Language = "ru" | "en";
export type { TranslationValues };

const tables: TextTables<string> = { en, ru };

export { fillPlaceholders };

/**
 * The text of a catalog key, checked at compile time; see translateUncheckedKey for keys from data.
 * A numeric `count` also picks the word forms of the text's plural blocks ("1 check", "5 checks").
 */
export function translate(language: string, key: CatalogKey, values?: TranslationValues): string {
  return lookupText(tables, language, key, values);
}

/**
 * The lookup for keys that come from stored or imported data and so cannot be checked when
 * compiling: the language's text, else the English one, else "".
 */
export function translateUncheckedKey(language: string, key: string, values?: TranslationValues): string {
  return lookupText(tables, language, key, values);
}

export function hasTranslation(key: string): boolean {
  return Object.hasOwn(en, key);
}

export function sectionTitle(language: string, sectionId: string): string {
  return translateUncheckedKey(language, `section.${sectionId}`);
}

export { formattingLocale };

export type { CatalogKey };

export function slotLabel(language: string, slot: string): string {
  return translate(language, slot === "a" ? "reference.trackA" : "reference.referenceB");
}
