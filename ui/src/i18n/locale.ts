// The one place that tells the supported languages apart; everything else reads tables by language.
export type SupportedLanguage = "ru" | "en";

/** The supported language a stored setting names; anything else reads as English. */
export function supportedLanguage(language: string): SupportedLanguage {
  return language === "ru" ? "ru" : "en";
}

/** Locale used for numbers and dates formatted before a lookup, and for choosing plural forms. */
export function formattingLocale(language: string): string {
  return supportedLanguage(language) === "ru" ? "ru-RU" : "en-US";
}
