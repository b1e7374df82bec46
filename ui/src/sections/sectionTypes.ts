// The words the sections and the shell share: what a request names and what a check hands on.
import type { AudioAnalysisResult } from "../records/audio";

/** What the shell needs of a stored check: the history record carries at least these. */
export interface HistoryEntryRef {
  path: string;
  targetId: string;
  analysis: AudioAnalysisResult;
}

export interface TrackCheckSnapshot<Entry extends HistoryEntryRef = HistoryEntryRef> {
  path: string;
  targetId: string;
  result: AudioAnalysisResult;
  historyEntry: Entry;
}

/** The sections the sidebar and Start lead to. */
export type SectionId = "home" | "analyzer" | "reference" | "projects" | "training" | "bpm" | "settings";

export type CompareMode = "reference" | "masters";

export type ProjectTab = "overview" | "direction" | "production" | "versions" | "readiness" | "files";

export function snapshotFromHistoryEntry<Entry extends HistoryEntryRef>(entry: Entry): TrackCheckSnapshot<Entry> {
  return { path: entry.path, targetId: entry.targetId, result: entry.analysis, historyEntry: entry };
}
