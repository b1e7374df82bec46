import type { AudioAnalysisResult } from "../../records/audio";
import { evaluateAssessmentRules } from "./assessmentRules";
import type { AnalysisAssessment, RuleFileInfo } from "./assessmentTypes";
import type { AssessmentStatus, RuleResult } from "../../records/history";
import { getDeliveryTarget } from "./deliveryTargets";

const MAX_LISTED_FINDINGS = 5;
const EXCELLENT_FROM = 8;
const IMPROVE_FROM = 5.5;

/** 10 plus every impact in rule order, clamped to 0..10, rounded to one decimal (halves up). */
export function computeAssessmentScore(results: readonly Pick<RuleResult, "scoreImpact">[]): number {
  let sum = 10;
  for (const result of results) {
    sum += result.scoreImpact;
  }
  const clamped = Math.min(Math.max(sum, 0), 10);
  return Math.round(clamped * 10) / 10;
}

export function assessmentStatusFor(score: number, hasWarning: boolean, hasCritical: boolean): AssessmentStatus {
  if (hasCritical || score < IMPROVE_FROM) {
    return "needsWork";
  }
  if (hasWarning || score < EXCELLENT_FROM) {
    return "improve";
  }
  return "excellent";
}

export function isImprovementSeverity(severity: string): boolean {
  return severity === "warning" || severity === "critical";
}

/** Message keys of the results whose severity passes, in order, each once, at most five. */
export function listedFindingKeys(
  results: readonly Pick<RuleResult, "severity" | "messageKey">[],
  keep: (severity: string) => boolean,
): string[] {
  const keys: string[] = [];
  for (const result of results) {
    if (keep(result.severity) && !keys.includes(result.messageKey)) {
      keys.push(result.messageKey);
    }
  }
  return keys.slice(0, MAX_LISTED_FINDINGS);
}

export function verdictKeys(status: string): Pick<AnalysisAssessment, "statusKey" | "headlineKey" | "summaryKey"> {
  return {
    statusKey: `assessment.status.${status}`,
    headlineKey: `assessment.headline.${status}`,
    summaryKey: `assessment.summary.${status}`,
  };
}

export interface AssessmentRequest {
  analysis: AudioAnalysisResult;
  audioInfo?: RuleFileInfo | null;
  targetId?: string | null;
}

export function buildAnalysisAssessment({ analysis, audioInfo, targetId }: AssessmentRequest): AnalysisAssessment {
  const target = getDeliveryTarget(targetId);
  const triggeredRules = evaluateAssessmentRules({ analysis, audioInfo: audioInfo ?? null, target });
  const score = computeAssessmentScore(triggeredRules);
  const status = assessmentStatusFor(
    score,
    triggeredRules.some((result) => result.severity === "warning"),
    triggeredRules.some((result) => result.severity === "critical"),
  );
  return {
    target,
    score,
    status,
    ...verdictKeys(status),
    positives: listedFindingKeys(triggeredRules, (severity) => severity === "positive"),
    improvements: listedFindingKeys(triggeredRules, isImprovementSeverity),
    triggeredRules,
  };
}
