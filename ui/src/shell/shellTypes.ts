import type { StatusTone } from "../components/UiKit";
import type { AudioAnalysisResult } from "../records/audio";

export type { StatusTone };

export interface StatusMessage {
  id: number;
  message: string;
  tone: StatusTone;
}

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

export type CompareMode = "reference" | "masters";

export type ProjectTab = "overview" | "direction" | "production" | "versions" | "readiness" | "files";

export function snapshotFromHistoryEntry<Entry extends HistoryEntryRef>(entry: Entry): TrackCheckSnapshot<Entry> {
  return { path: entry.path, targetId: entry.targetId, result: entry.analysis, historyEntry: entry };
}

/** Status messages clear themselves; a danger message stays longer. */
export function statusLifetimeMs(tone: StatusTone): number {
  return tone === "danger" ? 6000 : 4200;
}
