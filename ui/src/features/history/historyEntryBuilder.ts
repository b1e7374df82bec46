import { APP_VERSION } from "../../appVersion";
import {
  isImprovementSeverity,
  listedFindingKeys,
  verdictKeys,
} from "../assessment/analysisAssessment";
import { type AnalysisAssessment, SCORING_VERSION } from "../assessment/assessmentTypes";
import { getDeliveryTarget } from "../assessment/deliveryTargets";
import { buildExportCheck } from "../assessment/exportChecker";
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";
import type { AnalysisHistoryEntry, HistoryAudioFileInfo, NewAnalysisHistoryEntry } from "../../records/history";

/** Stored by checks made before rule results were kept; their verdict needs a fresh assessment. */
export const LEGACY_SCORING_VERSION = "legacy-1";

const MAX_LISTED_FINDINGS = 5;

/** The record that stores a finished check; the export check is made here, against the target used. */
export function buildHistoryEntry(
  fileInfo: AudioFileInfo | HistoryAudioFileInfo,
  analysis: AudioAnalysisResult,
  assessment: AnalysisAssessment,
): NewAnalysisHistoryEntry {
  return {
    path: fileInfo.path,
    fileName: fileInfo.fileName,
    format: fileInfo.format,
    targetId: assessment.target.id,
    score: assessment.score,
    status: assessment.status,
    analysis,
    fileInfo,
    triggeredRules: assessment.triggeredRules,
    primaryRecommendationKey: assessment.improvements[0] ?? null,
    exportCheck: buildExportCheck(fileInfo, assessment.target),
    appVersion: APP_VERSION,
    scoringVersion: SCORING_VERSION,
  };
}

type StoredVerdict = Pick<
  AnalysisHistoryEntry,
  "targetId" | "score" | "status" | "triggeredRules" | "primaryRecommendationKey" | "scoringVersion"
>;

/**
 * The verdict to show for a stored check. Entries with their rule results are rebuilt from what
 * was stored; older ones take the fresh assessment's findings under the stored score and status,
 * or give null when there is no fresh assessment.
 */
export function assessmentFromHistoryEntry(
  entry: StoredVerdict,
  fresh?: AnalysisAssessment | null,
): AnalysisAssessment | null {
  const rules = entry.triggeredRules ?? [];
  if (entry.scoringVersion === LEGACY_SCORING_VERSION || rules.length === 0) {
    if (!fresh) {
      return null;
    }
    return { ...fresh, score: entry.score, status: entry.status, ...verdictKeys(entry.status) };
  }
  let improvements = listedFindingKeys(rules, isImprovementSeverity);
  const primary = entry.primaryRecommendationKey;
  if (typeof primary === "string" && primary !== "") {
    improvements = [primary, ...improvements.filter((key) => key !== primary)].slice(0, MAX_LISTED_FINDINGS);
  }
  return {
    target: getDeliveryTarget(entry.targetId),
    score: entry.score,
    status: entry.status,
    ...verdictKeys(entry.status),
    positives: listedFindingKeys(rules, (severity) => severity === "positive"),
    improvements,
    triggeredRules: rules,
  };
}

/** The stored file info, or one rebuilt from the entry the way the core migrates old entries. */
export function historyEntryFileInfo(
  entry: Pick<AnalysisHistoryEntry, "path" | "fileName" | "format" | "analysis"> & {
    fileInfo?: HistoryAudioFileInfo | null;
  },
): HistoryAudioFileInfo {
  if (entry.fileInfo) {
    return entry.fileInfo;
  }
  const label = entry.format.toUpperCase();
  return {
    path: entry.path,
    fileName: entry.fileName,
    extension: entry.format,
    format: entry.format,
    formatLabel: label,
    codec: label,
    fileSizeBytes: 0,
    durationSeconds: entry.analysis.durationSeconds,
    sampleRate: entry.analysis.sampleRate,
    channels: entry.analysis.channels,
    bitDepth: null,
    sampleFrames: entry.analysis.sampleFrames,
  };
}

type Locatable = Pick<AnalysisHistoryEntry, "path" | "targetId"> & { id?: string };

/**
 * The previous check of the same file (exact path text) against the same target: searched after
 * the entry's own place in the list, or in the whole list for an entry not stored yet.
 */
export function findPreviousHistoryEntry<T extends Locatable>(history: readonly T[], entry: Locatable): T | null {
  const position = history.findIndex((candidate) => candidate.id === entry.id);
  const older = position >= 0 ? history.slice(position + 1) : history;
  return older.find((candidate) => candidate.path === entry.path && candidate.targetId === entry.targetId) ?? null;
}
