// The interface language, decided once by the shell and read by every view below it, so no view
// passes it down by hand.
import { createContext, useCallback, useContext, useRef, type ReactNode } from "react";
import { translate, type CatalogKey, type Language, type TranslationValues } from "./translate";

const LanguageContext = createContext<Language | null>(null);

export function LanguageProvider({ language, children }: { language: Language; children: ReactNode }) {
  return <LanguageContext value={language}>{children}</LanguageContext>;
}

/** The current interface language; for formatting and for copy modules that take it as an argument. */
export function useLanguage(): Language {
  const language = useContext(LanguageContext);
  // A silent fallback would show English in a Russian window; a missing provider is a wiring fault.
  if (language === null) {
    throw new Error("useLanguage() needs a LanguageProvider above it.");
  }
  return language;
}

export type Translator = (key: CatalogKey, values?: TranslationValues) => string;

/**
 * A lookup of some text catalog bound to the current language; the same function until the
 * language changes, so effects that depend on it do not run again on every render.
 */
export function useTranslator<Key, Values>(
  lookup: (language: Language, key: Key, values?: Values) => string,
): (key: Key, values?: Values) => string {
  const language = useLanguage();
  return useCallback((key: Key, values?: Values) => lookup(language, key, values), [language, lookup]);
}

/** The interface catalog's lookup in the current language. */
export function useT(): Translator {
  return useTranslator(translate);
}

/**
 * The catalog lookup for replies that arrive after an await: it speaks the language current when
 * it is called, not the one of the render that made the callback. The same function for the view's life.
 */
export function useLatestT(): Translator {
  const t = useT();
  const latest = useRef(t);
  latest.current = t;
  return useCallback((key, values) => latest.current(key, values), []);
}
