import { describe, expect, it } from "vitest";
import { translate } from "../../i18n/translate";
import { analysisResult } from "../../testing/analysisFixtures";
import type { AudioAnalysisResult } from "../../records/audio";
import { getDeliveryTarget } from "./deliveryTargets";
import { scalePercent } from "./measurementScales";
import {
  buildMasterComparisonRows,
  buildMasterConclusions,
  buildMeasurementPositions,
  comparisonMetricKey,
  comparisonTextKey,
  compareVersions,
  countProfileMismatches,
  formatDelta,
  type MasterMeasurementSummary,
  pickHigherWinner,
  pickLowerWinner,
  scoreTrend,
  valueMeetsPolicy,
} from "./resultComparisons";

function check(score: number, analysis: Partial<AudioAnalysisResult> = {}) {
  return { score, analysis: analysisResult(analysis) };
}

function summary(overrides: Partial<MasterMeasurementSummary> = {}): MasterMeasurementSummary {
  return {
    integratedLufs: -14,
    truePeakDbtp: -1.2,
    loudnessRangeLu: 6,
    rmsDbfs: -17.5,
    stereoCorrelation: 0.55,
    format: "wav",
    sampleRate: 44100,
    bitDepth: 24,
    durationSeconds: 183.27,
    ...overrides,
  };
}

describe("comparison of two checks", () => {
  it("gives a row per measurement both checks have, with unrounded deltas", () => {
    const rows = compareVersions(
      check(8.1, { integratedLufs: -13.2, truePeakDbtp: -1.1, loudnessRangeLu: 5.5, stereoCorrelation: 0.4 }),
      check(8, { integratedLufs: -14, truePeakDbtp: -1.2, loudnessRangeLu: 6, stereoCorrelation: 0.5 }),
    );
    expect(rows.map((row) => [row.id, row.previous, row.current, row.decimals, row.unit])).toEqual([
      ["score", 8, 8.1, 1, null],
      ["loudness", -14, -13.2, 1, "LUFS"],
      ["truePeak", -1.2, -1.1, 2, "dBTP"],
      ["dynamics", 6, 5.5, 1, "LU"],
      ["stereo", 0.5, 0.4, 2, null],
    ]);
    expect(rows[0]?.delta).toBe(8.1 - 8);
    expect(formatDelta(rows[0]!.delta, rows[0]!.decimals)).toBe("+0.1");
    expect(formatDelta(rows[3]!.delta, rows[3]!.decimals)).toBe("-0.5");
    expect(formatDelta(0, 2)).toBe("0.00");
  });

  it("leaves out the rows a check has no value for; score and true peak stay", () => {
    const rows = compareVersions(
      check(9, { integratedLufs: null, stereoCorrelation: null }),
      check(9, { loudnessRangeLu: null }),
    );
    expect(rows.map((row) => row.id)).toEqual(["score", "truePeak"]);
  });

  it.each([
    [8.0, 8.1, "better"],
    [8.0, 8.0, "same"],
    [8.1, 8.0, "lower"],
    [5, 5.05, "same"],
    [5, 4.95, "same"],
    [5, 5.06, "better"],
    [5, 4.94, "lower"],
    [0, 10, "better"],
  ] as const)("scores %s then %s are %s", (previous, current, trend) => {
    expect(scoreTrend({ score: current }, { score: previous })).toBe(trend);
  });

  it("names the trend and the rows in both languages", () => {
    expect(translate("en", comparisonTextKey("better"))).toBe("The technical readiness score increased.");
    expect(translate("en", comparisonTextKey("lower"))).toBe(
      "The technical readiness score decreased; review the changed measurements.",
    );
    expect(translate("ru", comparisonTextKey("same"))).toBe("Оценка технической готовности почти не изменилась.");
    expect(translate("en", comparisonMetricKey("score"))).toBe("Technical readiness");
    expect(translate("ru", comparisonMetricKey("stereo"))).toBe("Стереокорреляция");
  });
});

describe("A/B comparison of two masters", () => {
  it("gives nine rows, the format upper-cased", () => {
    const rows = buildMasterComparisonRows(summary(), summary({ format: "flac", bitDepth: null, durationSeconds: null }));
    expect(rows.map((row) => [row.id, row.a, row.b, row.decimals, row.unit])).toEqual([
      ["loudness", -14, -14, 1, "LUFS"],
      ["truePeak", -1.2, -1.2, 2, "dBTP"],
      ["dynamics", 6, 6, 1, "LU"],
      ["rms", -17.5, -17.5, 1, "dBFS"],
      ["stereo", 0.55, 0.55, 2, null],
      ["format", "WAV", "FLAC", 0, null],
      ["sampleRate", 44100, 44100, 0, "Hz"],
      ["bitDepth", 24, null, 0, "bit"],
      ["duration", 183.27, null, 2, "s"],
    ]);
    expect(buildMasterComparisonRows(summary({ format: null }), summary())[5]?.a).toBeNull();
  });

  it("places both sides on the fixed scales", () => {
    const positions = buildMeasurementPositions(
      summary({ integratedLufs: -35, truePeakDbtp: 2, loudnessRangeLu: 5, stereoCorrelation: null }),
      summary({ integratedLufs: -17.5, truePeakDbtp: -6, loudnessRangeLu: 25, stereoCorrelation: 0 }),
    );
    expect(positions.map((row) => [row.id, row.aPercent, row.bPercent, row.decimals, row.unit])).toEqual([
      ["loudness", 0, 50, 1, "LUFS"],
      ["truePeak", 100, 0, 2, "dBTP"],
      ["dynamics", 25, 100, 1, "LU"],
      ["stereo", null, 50, 2, null],
    ]);
    expect(positions[0]).toMatchObject({ a: -35, b: -17.5 });
  });

  it.each([
    [-14.05, -14.0, 0.1, "same"],
    [-13.8, -14.0, 0.1, "a"],
    [-14.2, -14.0, 0.1, "b"],
    [null, -14, 0.1, "unavailable"],
    [Number.NaN, -14, 0.1, "unavailable"],
    [1, Number.POSITIVE_INFINITY, 0.1, "unavailable"],
    [2, 2, 0, "same"],
  ] as const)("the higher of %s and %s within %s is %s", (x, y, tolerance, winner) => {
    expect(pickHigherWinner(x, y, tolerance)).toBe(winner);
  });

  it("gives the lower value the win where lower is better", () => {
    expect(pickLowerWinner(-1.0, -0.96, 0.05)).toBe("same");
    expect(pickLowerWinner(-1.5, -1.0, 0.05)).toBe("a");
    expect(pickLowerWinner(-1.0, -1.5, 0.05)).toBe("b");
    expect(pickLowerWinner(null, -1.5, 0.05)).toBe("unavailable");
  });

  it.each([
    [1, [], "native", true],
    [22050, [44100], "minimum", false],
    [96000, [48000, 44100], "minimum", true],
    [44100, [44100, 48000], "listed", true],
    [96000, [44100, 48000], "listed", false],
    [96000, [44100, 48000], "anything else", false],
  ] as const)("value %s against %j under %s meets the policy: %s", (value, list, policy, meets) => {
    expect(valueMeetsPolicy(value, list, policy)).toBe(meets);
  });

  it("counts the profile checks a master fails, none for missing values", () => {
    const streaming = getDeliveryTarget("streaming");
    expect(countProfileMismatches(summary(), streaming)).toBe(0);
    expect(countProfileMismatches(summary({ integratedLufs: -11 }), streaming)).toBe(0);
    expect(
      countProfileMismatches(
        summary({ integratedLufs: -7.9, truePeakDbtp: -0.29, format: "flac", sampleRate: 96000, bitDepth: 32 }),
        getDeliveryTarget("cdMaster"),
      ),
    ).toBe(5);
    expect(
      countProfileMismatches(summary({ integratedLufs: -8, truePeakDbtp: -0.3 }), getDeliveryTarget("cdMaster")),
    ).toBe(1);
    expect(countProfileMismatches(summary({ format: "mp3", bitDepth: null }), streaming)).toBeNull();
    expect(countProfileMismatches(summary({ format: null }), streaming)).toBeNull();
  });

  it("draws four conclusions in a fixed order", () => {
    const streaming = getDeliveryTarget("streaming");
    expect(
      buildMasterConclusions(
        summary({ integratedLufs: -13.8, loudnessRangeLu: 6.05, truePeakDbtp: -1.5 }),
        summary({ integratedLufs: -14, loudnessRangeLu: 6, truePeakDbtp: -1.0, sampleRate: 32000 }),
        streaming,
      ),
    ).toEqual([
      { id: "louder", winner: "a" },
      { id: "moreDynamics", winner: "same" },
      { id: "moreHeadroom", winner: "a" },
      { id: "closerProfile", winner: "a" },
    ]);
    const conclusions = buildMasterConclusions(summary({ format: "mp3", bitDepth: null }), summary(), streaming);
    expect(conclusions[3]).toEqual({ id: "closerProfile", winner: "unavailable" });
    expect(buildMasterConclusions(summary(), summary({ format: "flac" }), streaming)[3]?.winner).toBe("same");
  });

  it("places only finite values on a scale", () => {
    expect(scalePercent(-17.5, -30, -5)).toBe(50);
    expect(scalePercent(Number.NaN, -30, -5)).toBeNull();
    expect(scalePercent(undefined, -30, -5)).toBeNull();
  });
});
