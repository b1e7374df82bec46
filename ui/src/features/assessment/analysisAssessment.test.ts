import { describe, expect, it } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import { assessmentStatusFor, buildAnalysisAssessment, computeAssessmentScore } from "./analysisAssessment";

describe("score and status", () => {
  it.each([
    [[], false, 10, "excellent"],
    [[0, 0, 0], false, 10, "excellent"],
    [[-0.4], false, 9.6, "improve"],
    // 10 - 2.25 - 1.5 - 0.8 is 5.45 on paper: summed in rule order it rounds up to 5.5.
    [[-2.25, -1.5, -0.8], false, 5.5, "improve"],
    [[-2.5, -2.5], false, 5, "needsWork"],
    [[-3], true, 7, "needsWork"],
    [[-1], true, 9, "needsWork"],
    [[-2.5, -2.5, -3, -2.5, -1, -0.8], true, 0, "needsWork"],
    [[-1.5, -0.5], false, 8, "improve"],
  ] as const)("impacts %j with critical %s give %s, %s", (impacts, critical, score, status) => {
    const computed = computeAssessmentScore(impacts.map((scoreImpact) => ({ scoreImpact })));
    expect(computed).toBe(score);
    expect(assessmentStatusFor(computed, impacts.some((impact) => impact < 0) && !critical, critical)).toBe(status);
  });

  it.each([
    [8, false, false, "excellent"],
    [7.9, false, false, "improve"],
    [9.6, true, false, "improve"],
    [5.5, false, false, "improve"],
    [5.4, false, false, "needsWork"],
    [10, false, true, "needsWork"],
  ] as const)("score %s with warning %s and critical %s is %s", (score, warning, critical, status) => {
    expect(assessmentStatusFor(score, warning, critical)).toBe(status);
  });
});

describe("buildAnalysisAssessment", () => {
  it("assesses a silent stereo WAV file against streaming", () => {
    const silent = analysisResult({
      samplePeak: 0,
      samplePeakDbfs: -120,
      rms: 0,
      rmsDbfs: -120,
      integratedLufs: null,
      truePeak: 0,
      truePeakDbtp: -120,
      loudnessRangeLu: null,
      stereoCorrelation: null,
    });
    const assessment = buildAnalysisAssessment({ analysis: silent, audioInfo: { format: "wav", sampleRate: 44100 } });
    expect(assessment).toMatchObject({
      score: 9,
      status: "improve",
      statusKey: "assessment.status.improve",
      headlineKey: "assessment.headline.improve",
      summaryKey: "assessment.summary.improve",
      positives: ["assessment.positive.truePeakSafe", "assessment.positive.losslessSource"],
      improvements: ["assessment.improvement.loudnessUnavailable"],
    });
    expect(assessment.target.id).toBe("streaming");
    expect(assessment.triggeredRules.map((result) => result.id)).toEqual([
      "loudness-unavailable",
      "true-peak-safe",
      "lossless-source",
    ]);
  });

  it("lists at most five improvements, in rule order", () => {
    const assessment = buildAnalysisAssessment({
      analysis: analysisResult({
        integratedLufs: -20.5,
        stereoCorrelation: -0.3,
        loudnessRangeLu: 1,
        samplePeakDbfs: -1,
        truePeakDbtp: -0.5,
      }),
      audioInfo: { format: "mp3", sampleRate: 32000 },
      targetId: "streaming",
    });
    expect(assessment.improvements).toEqual([
      "assessment.improvement.loudnessTooQuiet",
      "assessment.improvement.truePeakRisk",
      "assessment.improvement.stereoPhaseRisk",
      "assessment.improvement.lowDynamics",
      "assessment.improvement.mp3Source",
    ]);
    expect(assessment.positives).toEqual([]);
    expect(assessment.triggeredRules).toHaveLength(6);
    // -2.25 - 1.5 - 2.5 - 1 - 0.4 - 0.8
    expect(assessment.score).toBe(1.6);
    expect(assessment.status).toBe("needsWork");
  });

  it("gives an MP3 file otherwise in range 9.6 and no better than improve", () => {
    const assessment = buildAnalysisAssessment({
      analysis: analysisResult(),
      audioInfo: { format: "mp3", sampleRate: 44100 },
      targetId: "spotify",
    });
    expect([assessment.score, assessment.status]).toEqual([9.6, "improve"]);
  });

  it("gives a clean lossless master 10 and excellent", () => {
    const assessment = buildAnalysisAssessment({
      analysis: analysisResult(),
      audioInfo: { format: "wav", sampleRate: 48000 },
      targetId: "appleMusic",
    });
    expect([assessment.score, assessment.status, assessment.improvements]).toEqual([10, "excellent", []]);
    expect(assessment.positives).toHaveLength(5);
  });

  it.each(["unknown", "__proto__", "toString", undefined])("assesses target %j as streaming", (targetId) => {
    const assessment = buildAnalysisAssessment({ analysis: analysisResult({ integratedLufs: -15.5 }), targetId });
    expect(assessment.target.id).toBe("streaming");
    expect(assessment.triggeredRules[0]?.expected).toBe("-16..-11 LUFS");
  });

  it("runs no file rule without file info", () => {
    const assessment = buildAnalysisAssessment({ analysis: analysisResult(), audioInfo: null });
    expect(assessment.triggeredRules.map((result) => result.metric)).not.toContain("format");
    expect(assessment.triggeredRules.map((result) => result.metric)).not.toContain("sampleRate");
  });
});
