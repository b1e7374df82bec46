// The planner's copy lookup: the requested language's text with every {name} replaced literally.
import type { Language } from "../../i18n/translate";
import { productionCopyEn, type ProductionCopyKey } from "./productionCopy.en";
import { productionCopyRu } from "./productionCopy.ru";

export type CopyValues = Readonly<Record<string, string | number>>;

/** Replaces every occurrence of each {name} by its value, not only the first. */
export function fillPlaceholders(text: string, values: CopyValues = {}): string {
  let filled = text;
  for (const [name, value] of Object.entries(values)) {
    filled = filled.split(`{${name}}`).join(String(value));
  }
  return filled;
}

export function productionCopy(language: Language, key: ProductionCopyKey, values?: CopyValues): string {
  const table = language === "ru" ? productionCopyRu : productionCopyEn;
  return fillPlaceholders(table[key], values);
}

export interface ChoiceText {
  label: string;
  body: string;
}

export function experienceText(language: Language, level: string): ChoiceText {
  const [label, body]: [ProductionCopyKey, ProductionCopyKey] =
    level === "beginner"
      ? ["beginnerLabel", "beginnerBody"]
      : level === "independent"
        ? ["independentLabel", "independentBody"]
        : ["professionalLabel", "professionalBody"];
  return { label: productionCopy(language, label), body: productionCopy(language, body) };
}

export function materialText(language: Language, readiness: string): ChoiceText {
  const [label, body]: [ProductionCopyKey, ProductionCopyKey] =
    readiness === "not-yet"
      ? ["materialNotYetLabel", "materialNotYetBody"]
      : readiness === "vocal-recordings"
        ? ["materialVocalsLabel", "materialVocalsBody"]
        : readiness === "stems"
          ? ["materialStemsLabel", "materialStemsBody"]
          : ["materialBothLabel", "materialBothBody"];
  return { label: productionCopy(language, label), body: productionCopy(language, body) };
}
