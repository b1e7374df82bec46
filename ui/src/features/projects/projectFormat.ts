// Small formatting helpers shared by the Projects views and the project reports.
import { formattingLocale } from "../../i18n/translate";
import { assessmentText } from "../assessment/assessmentCopy";
import { getDeliveryTarget } from "../assessment/deliveryTargets";

/** The delivery target's name; an unknown id reads as the generic streaming target. */
export function projectTargetLabel(language: string, targetId: string): string {
  return assessmentText(language, getDeliveryTarget(targetId).labelKey);
}

/** Medium date and short time in the interface language. */
export function formatProjectDate(ms: number, language: string): string {
  if (!Number.isFinite(ms)) {
    return "--";
  }
  return new Intl.DateTimeFormat(formattingLocale(language), { dateStyle: "medium", timeStyle: "short" }).format(
    new Date(ms),
  );
}
