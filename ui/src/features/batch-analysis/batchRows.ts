import type { BatchAudioFile } from "../../records/audio";
import type { BatchItemStatus } from "./batchQueue";

export type BatchRowStatus = "pending" | "running" | BatchItemStatus;

export interface BatchRow {
  file: BatchAudioFile;
  included: boolean;
  status: BatchRowStatus;
  progress: number;
  error: string;
  /** The saved check's score once the file is stored. */
  score: number | null;
}

/** The core keeps this many checks in the history; older ones drop out as new ones arrive. */
export const HISTORY_LIMIT = 100;

export function listedRow(file: BatchAudioFile): BatchRow {
  return { file, included: true, status: "pending", progress: 0, error: "", score: null };
}

export function shownStatus(row: BatchRow): BatchRowStatus | "excluded" {
  return row.included ? row.status : "excluded";
}

/** The mean progress of the included rows, 0 without any, never above 1. */
export function overallProgress(rows: readonly BatchRow[]): number {
  const included = rows.filter((row) => row.included);
  if (included.length === 0) {
    return 0;
  }
  return Math.min(1, included.reduce((sum, row) => sum + row.progress, 0) / included.length);
}

export function updateRow(rows: readonly BatchRow[], path: string, change: Partial<BatchRow>): BatchRow[] {
  return rows.map((row) => (row.file.path === path ? { ...row, ...change } : row));
}
