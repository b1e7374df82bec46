// The history records as the core stores and answers them, key order as the core writes them.
// Each record is a schema with its type derived from it, so the contract test checks the core's
// answers against the shapes the page is compiled with. Stored data may carry other texts in the
// members with listed values (older versions, hand-edited files): code that looks them up must
// not rely on the lists.
import { z } from "zod";
import { audioAnalysisResultSchema, audioFileInfoSchema } from "./audio";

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

/** The stored copy of a file's metadata: the inspected record, with any text as `format`. */
export const historyAudioFileInfoSchema = audioFileInfoSchema.extend({ format: z.string() });
export type HistoryAudioFileInfo = z.infer<typeof historyAudioFileInfoSchema>;

export const exportCategorySchema = z.enum([
  "format",
  "codec",
  "sampleRate",
  "bitDepth",
  "channels",
  "duration",
  "fileSize",
  "metadata",
]);
export type ExportCategory = z.infer<typeof exportCategorySchema>;

export const exportSeveritySchema = z.enum(["pass", "info", "warning"]);
export type ExportSeverity = z.infer<typeof exportSeveritySchema>;

export const historyExportFindingSchema = z.strictObject({
  id: z.string(),
  category: exportCategorySchema,
  severity: exportSeveritySchema,
  messageKey: z.string(),
  replacements: z.record(z.string(), z.string()),
});
export type HistoryExportFinding = z.infer<typeof historyExportFindingSchema>;

export const historyExportCheckSchema = z.strictObject({
  status: z.enum(["pass", "attention"]),
  passedCount: z.int(),
  warningCount: z.int(),
  findings: z.array(historyExportFindingSchema),
});
export type HistoryExportCheck = z.infer<typeof historyExportCheckSchema>;

export const analysisHistoryEntrySchema = z.strictObject({
  id: z.string(),
  path: z.string(),
  fileName: z.string(),
  format: z.string(),
  targetId: z.string(),
  score: z.number(),
  status: assessmentStatusSchema,
  createdAtMs: z.int(),
  analysis: audioAnalysisResultSchema,
  fileInfo: historyAudioFileInfoSchema.nullable(),
  triggeredRules: z.array(ruleResultSchema),
  primaryRecommendationKey: z.string().nullable(),
  exportCheck: historyExportCheckSchema.nullable(),
  appVersion: z.string(),
  scoringVersion: z.string(),
});
export type AnalysisHistoryEntry = z.infer<typeof analysisHistoryEntrySchema>;
export const analysisHistorySchema = z.array(analysisHistoryEntrySchema);

/** What the page sends to have a check stored: the entry without its id and time. */
export const newAnalysisHistoryEntrySchema = analysisHistoryEntrySchema
  .omit({ id: true, createdAtMs: true })
  .extend({ fileInfo: historyAudioFileInfoSchema, exportCheck: historyExportCheckSchema });
export type NewAnalysisHistoryEntry = z.infer<typeof newAnalysisHistoryEntrySchema>;
