// The history records as the core stores and answers them; key order as the core writes them.
// Members that hold enumerated values may carry any text in stored data (older versions,
// hand-edited files): code looking them up must not assume the listed values.
import type { AssessmentStatus, RuleSeverity } from "../assessment/assessmentTypes";
import type { AudioAnalysisResult } from "../audio/audioTypes";

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** The stored copy of a file's metadata; `format` may be any text. */
export interface HistoryAudioFileInfo {
  path: string;
  fileName: string;
  extension: string;
  format: string;
  formatLabel: string;
  codec: string;
  fileSizeBytes: number;
  durationSeconds: number | null;
  sampleRate: number | null;
  channels: number | null;
  bitDepth: number | null;
  sampleFrames: number | null;
}

export type RuleMetric = "integratedLufs" | "peaks" | "stereoCorrelation" | "loudnessRange" | "format" | "sampleRate";

export interface HistoryRuleResult {
  id: string;
  metric: RuleMetric;
  severity: RuleSeverity;
  messageKey: string;
  scoreImpact: number;
  actualValue: JsonValue;
  expected: string;
  rationale: string;
}

export type ExportCategory =
  | "format"
  | "codec"
  | "sampleRate"
  | "bitDepth"
  | "channels"
  | "duration"
  | "fileSize"
  | "metadata";

export type ExportSeverity = "pass" | "info" | "warning";

export interface HistoryExportFinding {
  id: string;
  category: ExportCategory;
  severity: ExportSeverity;
  messageKey: string;
  replacements: Record<string, string>;
}

export interface HistoryExportCheck {
  status: "pass" | "attention";
  passedCount: number;
  warningCount: number;
  findings: HistoryExportFinding[];
}

/** What the interface sends to have a check stored: the entry without id and time. */
export interface NewAnalysisHistoryEntry {
  path: string;
  fileName: string;
  format: string;
  targetId: string;
  score: number;
  status: AssessmentStatus;
  analysis: AudioAnalysisResult;
  fileInfo: HistoryAudioFileInfo;
  triggeredRules: HistoryRuleResult[];
  primaryRecommendationKey: string | null;
  exportCheck: HistoryExportCheck;
  appVersion: string;
  scoringVersion: string;
}

export interface AnalysisHistoryEntry {
  id: string;
  path: string;
  fileName: string;
  format: string;
  targetId: string;
  score: number;
  status: AssessmentStatus;
  createdAtMs: number;
  analysis: AudioAnalysisResult;
  fileInfo: HistoryAudioFileInfo | null;
  triggeredRules: HistoryRuleResult[];
  primaryRecommendationKey: string | null;
  exportCheck: HistoryExportCheck | null;
  appVersion: string;
  scoringVersion: string;
}

/** One answer of the path check: whether the stored file still exists. */
export interface HistoryPathAvailability {
  path: string;
  available: boolean;
}
