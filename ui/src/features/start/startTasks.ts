// The five task cards of the Start screen, in the order they are shown.
import type { CatalogKey } from "../../i18n/catalog.en";
import { translate, type Language } from "../../i18n/translate";

export type StartTaskId = "direction" | "production" | "check" | "compare" | "training";
export type StartTaskVisual = "artwork" | "workflow" | "meter" | "ab" | "ear";

export interface StartTask {
  id: StartTaskId;
  titleKey: CatalogKey;
  bodyKey: CatalogKey;
  outcomeKey: CatalogKey;
  actionKey: CatalogKey;
  visual: StartTaskVisual;
}

export const START_TASKS: readonly StartTask[] = [
  {
    id: "direction",
    titleKey: "home.directionTitle",
    bodyKey: "home.directionBody",
    outcomeKey: "home.directionOutcome",
    actionKey: "home.directionAction",
    visual: "artwork",
  },
  {
    id: "production",
    titleKey: "home.productionTitle",
    bodyKey: "home.productionBody",
    outcomeKey: "home.productionOutcome",
    actionKey: "home.productionAction",
    visual: "workflow",
  },
  {
    id: "check",
    titleKey: "home.checkTitle",
    bodyKey: "home.checkBody",
    outcomeKey: "home.checkOutcome",
    actionKey: "home.checkAction",
    visual: "meter",
  },
  {
    id: "compare",
    titleKey: "home.compareTitle",
    bodyKey: "home.compareBody",
    outcomeKey: "home.compareOutcome",
    actionKey: "home.compareAction",
    visual: "ab",
  },
  {
    id: "training",
    titleKey: "home.trainingTitle",
    bodyKey: "home.trainingBody",
    outcomeKey: "home.trainingOutcome",
    actionKey: "home.trainingAction",
    visual: "ear",
  },
];

/** The card's accessible name: the body is read only here, after the title and before the outcome. */
export function taskAccessibleLabel(language: Language, task: StartTask): string {
  return `${translate(language, task.titleKey)}. ${translate(language, task.bodyKey)} ${translate(language, task.outcomeKey)}`;
}
