import { lookupText } from "../../i18n/textTables";
import { assessmentEn, type AssessmentKey } from "./assessmentCopy.en";
import { assessmentRu } from "./assessmentCopy.ru";

export type { AssessmentKey };

const english: Readonly<Record<string, string>> = assessmentEn;

/**
 * The text of an assessment key in the language, else in English, else "" (an empty place).
 * Keys arrive from stored checks and imported reports, so only the tables' own keys count.
 */
export function assessmentText(language: string, key: string): string {
  return lookupText({ en: assessmentEn, ru: assessmentRu }, language, key);
}

export function isAssessmentKey(key: string): key is AssessmentKey {
  return Object.hasOwn(english, key);
}

const ACTION_FINDINGS = [
  "loudnessTooQuiet",
  "loudnessTooLoud",
  "truePeakRisk",
  "clippingRisk",
  "stereoPhaseRisk",
  "lowDynamics",
  "mp3Source",
  "sampleRateLow",
  "loudnessUnavailable",
] as const;

const actionKeys: ReadonlyMap<string, AssessmentKey> = new Map(
  ACTION_FINDINGS.map((name) => [`assessment.improvement.${name}`, `assessment.action.${name}` as const]),
);

/** The action paired with an improvement key; null for positives, statuses and anything else. */
export function assessmentActionKey(improvementKey: string): AssessmentKey | null {
  return actionKeys.get(improvementKey) ?? null;
}
