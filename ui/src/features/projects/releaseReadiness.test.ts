import { describe, expect, it } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import { defaultManualItems, historyEntry } from "../../testing/projectFixtures";
import type { AnalysisHistoryEntry } from "../../records/history";
import { buildAutomaticReleaseItems, releaseManualItemCatalog, summarizeReleaseReadiness } from "./releaseReadiness";

const completedIds = (entry: AnalysisHistoryEntry | null, availability: boolean | null) =>
  buildAutomaticReleaseItems(entry, availability)
    .filter((item) => item.completed)
    .map((item) => item.id);

const ALL = [
  "final-audio-selected",
  "format-suitable",
  "sample-rate-defined",
  "bit-depth-defined",
  "true-peak-checked",
  "integrated-lufs-checked",
  "stereo-correlation-checked",
  "file-readable",
  "technical-check-complete",
];
const without = (...ids: string[]) => ALL.filter((id) => !ids.includes(id));
const clean = historyEntry();
const fileInfo = clean.fileInfo!;

describe("automatic release items", () => {
  it("lists the nine checks in order and fails them all without a final version", () => {
    const items = buildAutomaticReleaseItems(null, true);
    expect(items.map((item) => item.id)).toEqual(ALL);
    expect(items.every((item) => !item.completed)).toBe(true);
  });

  it.each<[string, AnalysisHistoryEntry, boolean | null, string[]]>([
    ["a clean check with the file present", clean, true, ALL],
    ["unknown availability counts as available", clean, null, ALL],
    ["a file known missing fails only the first check", clean, false, without("final-audio-selected")],
    ["no export check", historyEntry({ exportCheck: null }), true, without("format-suitable")],
    [
      "the first format finding decides",
      historyEntry({
        exportCheck: {
          ...clean.exportCheck!,
          findings: [
            { id: "f1", category: "format", severity: "warning", messageKey: "x", replacements: {} },
            { id: "f2", category: "format", severity: "pass", messageKey: "x", replacements: {} },
          ],
        },
      }),
      true,
      without("format-suitable"),
    ],
    [
      "mono without a correlation is complete",
      historyEntry({
        fileInfo: { ...fileInfo, channels: 1 },
        analysis: analysisResult({ channels: 1, stereoCorrelation: null }),
      }),
      true,
      ALL,
    ],
    [
      "file info's channels win over the analysis",
      historyEntry({
        fileInfo: { ...fileInfo, channels: 2 },
        analysis: analysisResult({ channels: 1, stereoCorrelation: null }),
      }),
      true,
      without("stereo-correlation-checked"),
    ],
    [
      "without file info the analysis gives channels and rate, and bit depth is unknown",
      historyEntry({ fileInfo: null, analysis: analysisResult({ channels: 1, stereoCorrelation: null }) }),
      true,
      without("bit-depth-defined"),
    ],
    [
      "zero frames is not readable",
      historyEntry({ analysis: analysisResult({ sampleFrames: 0 }) }),
      true,
      without("file-readable", "technical-check-complete"),
    ],
    [
      "zero duration is not readable",
      historyEntry({ analysis: analysisResult({ durationSeconds: 0 }) }),
      true,
      without("file-readable", "technical-check-complete"),
    ],
    [
      "an unmeasured loudness",
      historyEntry({ analysis: analysisResult({ integratedLufs: null }) }),
      true,
      without("integrated-lufs-checked"),
    ],
  ])("%s", (_name, entry, availability, expected) => {
    expect(completedIds(entry, availability)).toEqual(expected);
  });
});

describe("release readiness summary", () => {
  const manual = (done: number) =>
    defaultManualItems().map((item, index) => ({ ...item, completed: item.enabled && index < 16 && done-- > 0 }));
  const automatic = (complete: boolean) => buildAutomaticReleaseItems(complete ? clean : null, true);

  it.each([
    ["nothing done", automatic(false), 0, 0, 21, 0],
    ["all automatic and five of twelve tasks", automatic(true), 5, 14, 21, 67],
    ["all automatic and six of twelve tasks", automatic(true), 6, 15, 21, 71],
  ])("%s", (_name, items, done, completed, total, percent) => {
    const summary = summarizeReleaseReadiness(items, manual(done), []);
    expect([summary.overallCompleted, summary.overallTotal, summary.overallPercent]).toEqual([completed, total, percent]);
    expect(summary.checklistTotal).toBe(12);
  });

  it("counts only switched-on tasks, custom ones after manual ones, and rounds halves up", () => {
    const summary = summarizeReleaseReadiness(
      [{ id: "a", labelKey: "release.automatic.fileReadable", completed: true }],
      [{ id: "cover-ready", enabled: false, completed: true }],
      [{ id: "c", label: "Master", enabled: true, completed: false, createdAtMs: 1 }],
    );
    expect(summary).toMatchObject({ checklistCompleted: 0, checklistTotal: 1, overallPercent: 50 });
    const eighth = summarizeReleaseReadiness(
      [{ id: "a", labelKey: "release.automatic.fileReadable", completed: true }],
      defaultManualItems().slice(0, 5),
      [1, 2].map((n) => ({ id: `c${n}`, label: `Task ${n}`, enabled: true, completed: false, createdAtMs: n })),
    );
    expect([eighth.overallCompleted, eighth.overallTotal, eighth.overallPercent]).toEqual([1, 8, 13]);
    expect(summarizeReleaseReadiness([], [], []).overallPercent).toBe(0);
  });

  it("keeps the catalog's sixteen tasks with twelve on by default", () => {
    expect(releaseManualItemCatalog).toHaveLength(16);
    expect(releaseManualItemCatalog.filter((row) => row.defaultEnabled)).toHaveLength(12);
  });
});
