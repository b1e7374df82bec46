/** Locale used for numbers and dates formatted before a lookup, and for choosing plural forms. */
export function formattingLocale(language: string): string {
  return language === "ru" ? "ru-RU" : "en-US";
}
