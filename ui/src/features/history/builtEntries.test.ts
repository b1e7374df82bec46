// Entries built here from real measurements are kept as files that the core's own tests send to
// its history commands (tests/core/commands/built_history_entries_test.cpp): what the interface
// builds must pass the core's import check. After a deliberate change, refresh them with
// `npx vitest run -u src/features/history/builtEntries.test.ts`.
import { describe, expect, it } from "vitest";
import clean from "../assessment/fixtures/clean.json";
import clipped from "../assessment/fixtures/clipped.json";
import mono32k from "../assessment/fixtures/mono32k.json";
import mp3 from "../assessment/fixtures/mp3.json";
import silence from "../assessment/fixtures/silence.json";
import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";
import { buildHistoryEntry } from "./historyEntryBuilder";
import type { AnalysisHistoryEntry } from "../../records/history";

interface Measured {
  fileInfo: AudioFileInfo;
  analysis: AudioAnalysisResult;
}

const CHECKED_AT_MS = Date.UTC(2026, 6, 16, 12, 0);

// track, target, time of the check (the largest time a stored entry can carry included)
const CASES = [
  ["clean", clean, "streaming", CHECKED_AT_MS],
  ["clipped", clipped, "club", CHECKED_AT_MS + 1],
  ["mono32k", mono32k, "cdMaster", CHECKED_AT_MS + 2],
  ["mp3", mp3, "soundCloud", CHECKED_AT_MS + 3],
  ["silence", silence, "archiveMaster", Number.MAX_SAFE_INTEGER],
] as const;

describe("history entries built from real measurements", () => {
  it.each(CASES)("%s checked for %s", async (name, measured, targetId, createdAtMs) => {
    const { fileInfo, analysis } = measured as unknown as Measured;
    const assessment = buildAnalysisAssessment({ analysis, audioInfo: fileInfo, targetId });
    const entry: AnalysisHistoryEntry = {
      id: `analysis-${createdAtMs}-0`,
      createdAtMs,
      ...buildHistoryEntry(fileInfo, analysis, assessment),
    };
    expect(entry.targetId).toBe(targetId);
    // The file is the argument object of import_analysis_history_entry (and, with its two extra
    // keys skipped, of add_analysis_history_entry).
    await expect(`${JSON.stringify({ entry }, null, 2)}\n`).toMatchFileSnapshot(
      `./fixtures/entry-${name}-${targetId}.json`,
    );
  });
});
