import { render, type RenderOptions } from "@testing-library/react";
import type { ReactElement, ReactNode } from "react";
import { LanguageProvider } from "../i18n/LanguageContext";
import type { Language } from "../i18n/translate";

function inLanguage(ui: ReactNode, language: Language): ReactElement {
  return <LanguageProvider language={language}>{ui}</LanguageProvider>;
}

/** `render` inside the interface-language provider; `rerender` keeps the language unless given another. */
export function renderInLanguage(ui: ReactElement, language: Language = "en", options?: Omit<RenderOptions, "wrapper">) {
  const result = render(inLanguage(ui, language), options);
  return {
    ...result,
    rerender: (next: ReactElement, nextLanguage: Language = language) => result.rerender(inLanguage(next, nextLanguage)),
  };
}

/** The provider as a `wrapper`, for `renderHook`. */
export function languageWrapper(language: Language = "en") {
  return ({ children }: { children: ReactNode }) => inLanguage(children, language);
}
