import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";
import { buildHistoryEntry } from "../history/historyEntryBuilder";
import type { NewAnalysisHistoryEntry } from "../../records/history";

/** The history record of one batch item, assessed against the batch's target. */
export function buildBatchEntry(
  fileInfo: AudioFileInfo,
  analysis: AudioAnalysisResult,
  targetId: string,
): NewAnalysisHistoryEntry {
  const assessment = buildAnalysisAssessment({ analysis, audioInfo: fileInfo, targetId });
  return buildHistoryEntry(fileInfo, analysis, assessment);
}
