import { z } from "zod";
import type { AudioAnalysisResult } from "../audio/audioTypes";
import type { AssessmentKey } from "./assessmentCopy";
import type { DeliveryTargetProfile } from "./deliveryTargets";

export const ruleSeveritySchema = z.enum(["positive", "info", "warning", "critical"]);
export type RuleSeverity = z.infer<typeof ruleSeveritySchema>;

export const assessmentStatusSchema = z.enum(["excellent", "improve", "needsWork"]);
export type AssessmentStatus = z.infer<typeof assessmentStatusSchema>;

export const ruleMetricSchema = z.enum([
  "integratedLufs",
  "peaks",
  "stereoCorrelation",
  "loudnessRange",
  "format",
  "sampleRate",
]);
export type RuleMetric = z.infer<typeof ruleMetricSchema>;

/** One triggered rule: the shape stored with a check. */
export const ruleResultSchema = z.strictObject({
  id: z.string(),
  metric: ruleMetricSchema,
  severity: ruleSeveritySchema,
  messageKey: z.string(),
  scoreImpact: z.number(),
  actualValue: z.json(),
  expected: z.string(),
  rationale: z.string(),
});
export type RuleResult = z.infer<typeof ruleResultSchema>;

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
