// The planner's copy lookup: the requested language's text with every {name} replaced literally.
import type { Language } from "../../i18n/translate";
import { textLookup } from "../../i18n/textTables";
import { productionCopyEn, type ProductionCopyKey } from "./productionCopy.en";
import { productionCopyRu } from "./productionCopy.ru";

export const productionCopy = textLookup<ProductionCopyKey>({ en: productionCopyEn, ru: productionCopyRu });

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
