import type { AudioAnalysisResult } from "../../records/audio";
import type { AssessmentStatus, RuleMetric, RuleResult, RuleSeverity } from "../../records/history";
import type { AssessmentKey } from "./assessmentCopy";
import type { DeliveryTargetProfile } from "./deliveryTargets";

/** The scoring these rules implement; written into every stored check. */
export const SCORING_VERSION = "technical-score-1";

/** The file facts the rules read; any record with these members will do. */
export interface RuleFileInfo {
  format: string;
  sampleRate: number | null;
}

export interface RuleInput {
  analysis: AudioAnalysisResult;
  audioInfo: RuleFileInfo | null;
  target: DeliveryTargetProfile;
}

export interface RuleOutcome {
  severity: RuleSeverity;
  messageKey: AssessmentKey;
  scoreImpact: number;
  actualValue: number | string | null;
  expected: string;
}

export interface AssessmentRule {
  id: string;
  metric: RuleMetric;
  rationale: string;
  evaluate(input: RuleInput): RuleOutcome | null;
}

export interface AnalysisAssessment {
  target: DeliveryTargetProfile;
  score: number;
  status: AssessmentStatus;
  statusKey: string;
  headlineKey: string;
  summaryKey: string;
  positives: string[];
  improvements: string[];
  triggeredRules: RuleResult[];
}
