// Small formatting helpers shared by the Projects views and the project reports.
import { formatDate } from "../../i18n/format";
import { assessmentText } from "../assessment/assessmentCopy";
import { getDeliveryTarget } from "../assessment/deliveryTargets";

/** The delivery target's name; an unknown id reads as the generic streaming target. */
export function projectTargetLabel(language: string, targetId: string): string {
  return assessmentText(language, getDeliveryTarget(targetId).labelKey);
}

/** Medium date and short time in the interface language. */
export function formatProjectDate(ms: number, language: string): string {
  return formatDate(language, ms);
}
