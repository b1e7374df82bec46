import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import type { AudioAnalysisResult, AudioFileInfo } from "../audio/audioTypes";
import { buildHistoryEntry } from "../history/historyEntryBuilder";
import type { NewAnalysisHistoryEntry } from "../history/historyTypes";

/** The history record of one batch item, assessed against the batch's target. */
export function buildBatchEntry(
  fileInfo: AudioFileInfo,
  analysis: AudioAnalysisResult,
  targetId: string,
): NewAnalysisHistoryEntry {
  const assessment = buildAnalysisAssessment({ analysis, audioInfo: fileInfo, targetId });
  return buildHistoryEntry(fileInfo, analysis, assessment);
}
