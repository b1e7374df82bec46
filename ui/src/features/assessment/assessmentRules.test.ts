import { describe, expect, it } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import type { AudioAnalysisResult } from "../../records/audio";
import { assessmentRules, evaluateAssessmentRules } from "./assessmentRules";
import type { RuleFileInfo } from "./assessmentTypes";
import type { RuleResult } from "../../records/history";
import { getDeliveryTarget } from "./deliveryTargets";

const WAV: RuleFileInfo = { format: "wav", sampleRate: 44100 };

function fired(
  metrics: readonly RuleResult["metric"][],
  analysis: Partial<AudioAnalysisResult>,
  audioInfo: RuleFileInfo | null = WAV,
  targetId = "streaming",
) {
  return evaluateAssessmentRules({
    analysis: analysisResult(analysis),
    audioInfo,
    target: getDeliveryTarget(targetId),
  })
    .filter((result) => metrics.includes(result.metric))
    .map((result) => [result.id, result.severity, result.scoreImpact, result.actualValue]);
}

describe("the fifteen rules", () => {
  it("run in their fixed order, each with its own rationale", () => {
    expect(assessmentRules.map((rule) => rule.id)).toEqual([
      "loudness-unavailable",
      "loudness-too-quiet",
      "loudness-too-loud",
      "loudness-in-range",
      "clipping-risk",
      "true-peak-risk",
      "true-peak-safe",
      "stereo-phase-critical",
      "stereo-phase-warning",
      "stereo-stable",
      "low-dynamics",
      "dynamic-range-healthy",
      "mp3-source",
      "lossless-source",
      "sample-rate-low",
    ]);
    expect(new Set(assessmentRules.map((rule) => rule.rationale)).size).toBe(15);
  });

  // streaming: -16..-11 LUFS
  it.each([
    [null, "loudness-unavailable", "warning", -1],
    [-16, "loudness-in-range", "positive", 0],
    [-11, "loudness-in-range", "positive", 0],
    [-16.1, "loudness-too-quiet", "warning", -0.5],
    [-20.5, "loudness-too-quiet", "warning", -2.25],
    [-26, "loudness-too-quiet", "warning", -2.5],
    [-40, "loudness-too-quiet", "warning", -2.5],
    [-10.9, "loudness-too-loud", "warning", -0.5],
    [-8, "loudness-too-loud", "warning", -1.5],
    [-3, "loudness-too-loud", "warning", -2.5],
  ] as const)("integrated loudness %s fires %s (%s, %s)", (lufs, id, severity, impact) => {
    expect(fired(["integratedLufs"], { integratedLufs: lufs })).toEqual([[id, severity, impact, lufs]]);
  });

  // streaming ceiling -1 dBTP
  it.each([
    [-0.05, -1.2, "clipping-risk", "critical", -3],
    [-0.06, 0, "clipping-risk", "critical", -3],
    [0.5, 1.2, "clipping-risk", "critical", -3],
    [-0.06, -0.01, "true-peak-risk", "warning", -1.99],
    [-1, -0.5, "true-peak-risk", "warning", -1.5],
    [-0.06, -1, "true-peak-safe", "positive", 0],
    [-120, -120, "true-peak-safe", "positive", 0],
  ] as const)("sample peak %s and true peak %s fire %s", (samplePeakDbfs, truePeakDbtp, id, severity, impact) => {
    const results = fired(["peaks"], { samplePeakDbfs, truePeakDbtp });
    expect(results).toHaveLength(1);
    expect(results[0]?.slice(0, 2)).toEqual([id, severity]);
    expect(results[0]?.[2]).toBeCloseTo(impact, 10);
    expect(results[0]?.[3]).toBe(truePeakDbtp);
  });

  it("scales the true-peak impact with the distance above the profile's ceiling", () => {
    const peaks = { samplePeakDbfs: -1, truePeakDbtp: -0.2 };
    expect(fired(["peaks"], peaks, WAV, "cdMaster")[0]?.[2]).toBeCloseTo(-1.1, 10);
    expect(fired(["peaks"], peaks, WAV, "streaming")[0]?.[2]).toBeCloseTo(-1.8, 10);
    expect(fired(["peaks"], { samplePeakDbfs: -1, truePeakDbtp: -0.3 }, WAV, "club")[0]?.[0]).toBe("true-peak-safe");
  });

  it.each([
    [null, []],
    [-0.01, [["stereo-phase-critical", "critical", -2.5, -0.01]]],
    [0, [["stereo-phase-warning", "warning", -1.5, 0]]],
    [0.19, [["stereo-phase-warning", "warning", -1.5, 0.19]]],
    [0.2, [["stereo-stable", "positive", 0, 0.2]]],
  ] as const)("stereo correlation %s", (stereoCorrelation, expected) => {
    expect(fired(["stereoCorrelation"], { stereoCorrelation })).toEqual(expected);
  });

  it.each([
    [null, []],
    [1.99, [["low-dynamics", "warning", -1, 1.99]]],
    [2, [["dynamic-range-healthy", "positive", 0, 2]]],
  ] as const)("loudness range %s", (loudnessRangeLu, expected) => {
    expect(fired(["loudnessRange"], { loudnessRangeLu })).toEqual(expected);
  });

  it.each([
    [null, []],
    [{ format: "mp3", sampleRate: 44100 }, [["mp3-source", "warning", -0.4, "mp3"]]],
    [{ format: "flac", sampleRate: 44100 }, [["lossless-source", "positive", 0, "flac"]]],
    [{ format: "ogg", sampleRate: 48000 }, [["lossless-source", "positive", 0, "ogg"]]],
    [{ format: "wav", sampleRate: null }, [["lossless-source", "positive", 0, "wav"]]],
    [{ format: "wav", sampleRate: 44099 }, [["lossless-source", "positive", 0, "wav"], ["sample-rate-low", "warning", -0.8, 44099]]],
    [{ format: "mp3", sampleRate: 32000 }, [["mp3-source", "warning", -0.4, "mp3"], ["sample-rate-low", "warning", -0.8, 32000]]],
  ] as const)("file info %j", (audioInfo, expected) => {
    expect(fired(["format", "sampleRate"], {}, audioInfo)).toEqual(expected);
  });

  it("state what each value was judged against, with the profile's numbers", () => {
    const results = evaluateAssessmentRules({
      analysis: analysisResult({ integratedLufs: -9, truePeakDbtp: -0.1, loudnessRangeLu: 1, stereoCorrelation: 0.1 }),
      audioInfo: { format: "mp3", sampleRate: 22050 },
      target: getDeliveryTarget("soundCloud"),
    });
    expect(results.map((result) => [result.id, result.expected])).toEqual([
      ["loudness-in-range", "-14..-9 LUFS"],
      ["true-peak-risk", "<= -0.8 dBTP"],
      ["stereo-phase-warning", ">= 0.20"],
      ["low-dynamics", ">= 2 LU"],
      ["mp3-source", "lossless source"],
      ["sample-rate-low", ">= 44100 Hz"],
    ]);
    expect(results[0]).toEqual({
      id: "loudness-in-range",
      metric: "integratedLufs",
      rationale: "The measurement is inside the selected internal loudness reference range.",
      severity: "positive",
      messageKey: "assessment.positive.loudnessInRange",
      scoreImpact: 0,
      actualValue: -9,
      expected: "-14..-9 LUFS",
    });
    const clipping = evaluateAssessmentRules({
      analysis: analysisResult({ samplePeakDbfs: 0 }),
      audioInfo: null,
      target: getDeliveryTarget("streaming"),
    }).find((result) => result.id === "clipping-risk");
    expect(clipping?.expected).toBe("sample peak < -0.05 dBFS and true peak < 0 dBTP");
    expect(clipping?.rationale).toBe(
      "A near-zero sample peak or non-negative true peak indicates a measurable clipping risk.",
    );
  });
});
