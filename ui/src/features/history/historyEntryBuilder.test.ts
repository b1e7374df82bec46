import { describe, expect, it } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import { wavInfo } from "../../testing/fixtures";
import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import type { AnalysisAssessment } from "../assessment/assessmentTypes";
import type { AnalysisHistoryEntry, RuleResult } from "../../records/history";
import { buildExportCheck } from "../assessment/exportChecker";
import { getDeliveryTarget } from "../assessment/deliveryTargets";
import {
  assessmentFromHistoryEntry,
  buildHistoryEntry,
  findPreviousHistoryEntry,
  historyEntryFileInfo,
} from "./historyEntryBuilder";

const info = wavInfo(" /mix/song.wav ");
const quiet = analysisResult({ integratedLufs: -18 });

function rule(severity: RuleResult["severity"], messageKey: string, id = "rule"): RuleResult {
  return {
    id,
    metric: "integratedLufs",
    severity,
    messageKey,
    scoreImpact: 0,
    actualValue: null,
    expected: "",
    rationale: "",
  };
}

function stored(overrides: Partial<AnalysisHistoryEntry> = {}): AnalysisHistoryEntry {
  const assessment = buildAnalysisAssessment({ analysis: quiet, audioInfo: info, targetId: "club" });
  return {
    id: "analysis-100-0",
    createdAtMs: 100,
    ...buildHistoryEntry(info, quiet, assessment),
    ...overrides,
  };
}

describe("buildHistoryEntry", () => {
  it("stores the check with its verdict, file info and export check", () => {
    const assessment = buildAnalysisAssessment({ analysis: quiet, audioInfo: info, targetId: "club" });
    const entry = buildHistoryEntry(info, quiet, assessment);
    expect(Object.keys(entry)).toEqual([
      "path",
      "fileName",
      "format",
      "targetId",
      "score",
      "status",
      "analysis",
      "fileInfo",
      "triggeredRules",
      "primaryRecommendationKey",
      "exportCheck",
      "appVersion",
      "scoringVersion",
    ]);
    expect(entry).toMatchObject({
      path: " /mix/song.wav ",
      fileName: info.fileName,
      format: "wav",
      targetId: "club",
      score: assessment.score,
      status: "improve",
      primaryRecommendationKey: "assessment.improvement.loudnessTooQuiet",
      appVersion: "1.0.0",
      scoringVersion: "technical-score-1",
    });
    expect(entry.fileInfo).toBe(info);
    expect(entry.analysis).toBe(quiet);
    expect(entry.triggeredRules).toBe(assessment.triggeredRules);
    expect(entry.exportCheck).toEqual(buildExportCheck(info, getDeliveryTarget("club")));
  });

  it("stores no primary recommendation when nothing needs improving", () => {
    const assessment = buildAnalysisAssessment({ analysis: analysisResult(), audioInfo: info });
    expect(buildHistoryEntry(info, analysisResult(), assessment).primaryRecommendationKey).toBeNull();
  });

  it("stores the profile actually used when the requested target was unknown", () => {
    const assessment = buildAnalysisAssessment({ analysis: quiet, audioInfo: info, targetId: "radio" });
    const entry = buildHistoryEntry(wavInfo("/a.wav", { sampleRate: 32000 }), quiet, assessment);
    expect(entry.targetId).toBe("streaming");
    expect(entry.exportCheck.findings[2]?.replacements).toEqual({ current: "32 kHz", expected: "44.1 kHz / 48 kHz" });
  });
});

describe("assessmentFromHistoryEntry", () => {
  const fresh: AnalysisAssessment = buildAnalysisAssessment({ analysis: quiet, audioInfo: info, targetId: "spotify" });

  it.each([
    ["a legacy entry", { scoringVersion: "legacy-1" }],
    ["an entry without rule results", { triggeredRules: [] }],
  ])("shows %s only through a fresh assessment, under the stored score and status", (_, overrides) => {
    const entry = stored({ score: 4.2, status: "needsWork", ...overrides });
    expect(assessmentFromHistoryEntry(entry)).toBeNull();
    expect(assessmentFromHistoryEntry(entry, null)).toBeNull();
    expect(assessmentFromHistoryEntry(entry, fresh)).toEqual({
      ...fresh,
      score: 4.2,
      status: "needsWork",
      statusKey: "assessment.status.needsWork",
      headlineKey: "assessment.headline.needsWork",
      summaryKey: "assessment.summary.needsWork",
    });
  });

  it("rebuilds a current entry from what it stored, ignoring a fresh assessment", () => {
    const entry = stored();
    const shown = assessmentFromHistoryEntry(entry, fresh);
    expect(shown).toEqual({
      target: getDeliveryTarget("club"),
      score: entry.score,
      status: entry.status,
      statusKey: `assessment.status.${entry.status}`,
      headlineKey: `assessment.headline.${entry.status}`,
      summaryKey: `assessment.summary.${entry.status}`,
      positives: ["assessment.positive.truePeakSafe", "assessment.positive.stereoStable", "assessment.positive.dynamicRangeHealthy", "assessment.positive.losslessSource"],
      improvements: ["assessment.improvement.loudnessTooQuiet"],
      triggeredRules: entry.triggeredRules,
    });
  });

  it("puts the stored primary key first, displacing the fifth", () => {
    const keys = ["a", "b", "c", "d", "e", "f"].map((name) => `assessment.improvement.${name}`);
    const entry = stored({
      triggeredRules: keys.map((key, index) => rule(index % 2 ? "critical" : "warning", key)),
      primaryRecommendationKey: keys[5]!,
    });
    expect(assessmentFromHistoryEntry(entry)?.improvements).toEqual([keys[5], ...keys.slice(0, 4)]);
    const inList = stored({
      triggeredRules: keys.slice(0, 3).map((key) => rule("warning", key)),
      primaryRecommendationKey: keys[2]!,
    });
    expect(assessmentFromHistoryEntry(inList)?.improvements).toEqual([keys[2], keys[0], keys[1]]);
  });

  it("lists a shared key once and leaves info results out", () => {
    const entry = stored({
      triggeredRules: [
        rule("warning", "assessment.improvement.stereoPhaseRisk"),
        rule("critical", "assessment.improvement.stereoPhaseRisk"),
        rule("info", "assessment.improvement.note"),
        rule("positive", "assessment.positive.losslessSource"),
        rule("positive", "assessment.positive.losslessSource"),
      ],
      primaryRecommendationKey: "",
    });
    const shown = assessmentFromHistoryEntry(entry);
    expect(shown?.improvements).toEqual(["assessment.improvement.stereoPhaseRisk"]);
    expect(shown?.positives).toEqual(["assessment.positive.losslessSource"]);
  });

  it.each(["__proto__", "toString", "constructor", "radio"])("shows target %j as streaming", (targetId) => {
    expect(assessmentFromHistoryEntry(stored({ targetId }))?.target.id).toBe("streaming");
  });
});

describe("historyEntryFileInfo", () => {
  it("gives the stored file info when there is one", () => {
    const entry = stored();
    expect(historyEntryFileInfo(entry)).toBe(entry.fileInfo);
  });

  it("rebuilds it from the entry and its analysis otherwise", () => {
    const analysis = analysisResult({ durationSeconds: 12.5, sampleRate: 48000, channels: 1, sampleFrames: 600000 });
    const entry = stored({ fileInfo: null, format: "flac", path: "/old/take.flac", fileName: "take.flac", analysis });
    expect(historyEntryFileInfo(entry)).toEqual({
      path: "/old/take.flac",
      fileName: "take.flac",
      extension: "flac",
      format: "flac",
      formatLabel: "FLAC",
      codec: "FLAC",
      fileSizeBytes: 0,
      durationSeconds: 12.5,
      sampleRate: 48000,
      channels: 1,
      bitDepth: null,
      sampleFrames: 600000,
    });
  });
});

describe("findPreviousHistoryEntry", () => {
  const list = [
    stored({ id: "e3", path: "/a.wav", targetId: "streaming" }),
    stored({ id: "e2", path: "/a.wav", targetId: "club" }),
    stored({ id: "e1", path: "/a.wav", targetId: "streaming" }),
    stored({ id: "e0", path: "/A.wav", targetId: "streaming" }),
  ];

  it("finds the older check of the same path and target", () => {
    expect(findPreviousHistoryEntry(list, list[0]!)?.id).toBe("e1");
    expect(findPreviousHistoryEntry(list, list[1]!)).toBeNull();
    expect(findPreviousHistoryEntry(list, list[2]!)).toBeNull();
  });

  it("searches the whole list for an entry not stored yet", () => {
    expect(findPreviousHistoryEntry(list, { id: "analysis-999", path: "/a.wav", targetId: "streaming" })?.id).toBe("e3");
    expect(findPreviousHistoryEntry(list, { path: "/a.wav", targetId: "club" })?.id).toBe("e2");
  });

  it("compares paths as exact text", () => {
    expect(findPreviousHistoryEntry(list, { path: " /a.wav", targetId: "streaming" })).toBeNull();
    expect(findPreviousHistoryEntry(list, { path: "/A.wav", targetId: "streaming" })?.id).toBe("e0");
  });
});
