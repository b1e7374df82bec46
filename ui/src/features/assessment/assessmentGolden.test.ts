// Measurements made by the real core from generated files (scripts/make-assessment-fixtures),
// assessed against three targets. The expected verdicts are worked out by hand from the rules.
import { describe, expect, it } from "vitest";
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";
import { buildAnalysisAssessment } from "./analysisAssessment";
import { getDeliveryTarget } from "./deliveryTargets";
import { buildExportCheck } from "./exportChecker";
import clean from "./fixtures/clean.json";
import clipped from "./fixtures/clipped.json";
import mono32k from "./fixtures/mono32k.json";
import mp3 from "./fixtures/mp3.json";
import silence from "./fixtures/silence.json";

interface Measured {
  fileInfo: AudioFileInfo;
  analysis: AudioAnalysisResult;
}

const tracks = { clean, clipped, mono32k, mp3, silence } as unknown as Record<string, Measured>;

const P = "assessment.positive.";
const I = "assessment.improvement.";

// track, target, score, status, fired rules, improvements (positives follow from the rules)
const VERDICTS = [
  // -14.0 LUFS, true peak -5.93 dBTP, LRA 6.02 LU, correlation 0.83, 24-bit 44.1 kHz WAV
  ["clean", "streaming", 10, "excellent", ["loudness-in-range", "true-peak-safe", "stereo-stable", "dynamic-range-healthy", "lossless-source"], []],
  // 4 LU below -10: -2
  ["clean", "club", 8, "improve", ["loudness-too-quiet", "true-peak-safe", "stereo-stable", "dynamic-range-healthy", "lossless-source"], [`${I}loudnessTooQuiet`]],
  ["clean", "cdMaster", 10, "excellent", ["loudness-in-range", "true-peak-safe", "stereo-stable", "dynamic-range-healthy", "lossless-source"], []],
  // -0.53 LUFS (-2.5 capped), sample peak 0 dBFS (-3, critical), LRA 0 (-1), correlation 1
  ["clipped", "streaming", 3.5, "needsWork", ["loudness-too-loud", "clipping-risk", "stereo-stable", "low-dynamics", "lossless-source"], [`${I}loudnessTooLoud`, `${I}clippingRisk`, `${I}lowDynamics`]],
  ["clipped", "club", 3.5, "needsWork", ["loudness-too-loud", "clipping-risk", "stereo-stable", "low-dynamics", "lossless-source"], [`${I}loudnessTooLoud`, `${I}clippingRisk`, `${I}lowDynamics`]],
  ["clipped", "cdMaster", 3.5, "needsWork", ["loudness-too-loud", "clipping-risk", "stereo-stable", "low-dynamics", "lossless-source"], [`${I}loudnessTooLoud`, `${I}clippingRisk`, `${I}lowDynamics`]],
  // -13.62 LUFS, mono (no correlation), LRA 0 (-1), 32 kHz (-0.8)
  ["mono32k", "streaming", 8.2, "improve", ["loudness-in-range", "true-peak-safe", "low-dynamics", "lossless-source", "sample-rate-low"], [`${I}lowDynamics`, `${I}sampleRateLow`]],
  // 3.62 LU below -10: -1.81
  ["mono32k", "club", 6.4, "improve", ["loudness-too-quiet", "true-peak-safe", "low-dynamics", "lossless-source", "sample-rate-low"], [`${I}loudnessTooQuiet`, `${I}lowDynamics`, `${I}sampleRateLow`]],
  ["mono32k", "cdMaster", 8.2, "improve", ["loudness-in-range", "true-peak-safe", "low-dynamics", "lossless-source", "sample-rate-low"], [`${I}lowDynamics`, `${I}sampleRateLow`]],
  // the clean master as a 320 kbps MP3 (-0.4)
  ["mp3", "streaming", 9.6, "improve", ["loudness-in-range", "true-peak-safe", "stereo-stable", "dynamic-range-healthy", "mp3-source"], [`${I}mp3Source`]],
  ["mp3", "club", 7.6, "improve", ["loudness-too-quiet", "true-peak-safe", "stereo-stable", "dynamic-range-healthy", "mp3-source"], [`${I}loudnessTooQuiet`, `${I}mp3Source`]],
  ["mp3", "cdMaster", 9.6, "improve", ["loudness-in-range", "true-peak-safe", "stereo-stable", "dynamic-range-healthy", "mp3-source"], [`${I}mp3Source`]],
  // no loudness (-1), peaks at the -120 floor, no correlation or loudness range
  ["silence", "streaming", 9, "improve", ["loudness-unavailable", "true-peak-safe", "lossless-source"], [`${I}loudnessUnavailable`]],
  ["silence", "club", 9, "improve", ["loudness-unavailable", "true-peak-safe", "lossless-source"], [`${I}loudnessUnavailable`]],
  ["silence", "cdMaster", 9, "improve", ["loudness-unavailable", "true-peak-safe", "lossless-source"], [`${I}loudnessUnavailable`]],
] as const;

const POSITIVE_OF_RULE: Record<string, string> = {
  "loudness-in-range": `${P}loudnessInRange`,
  "true-peak-safe": `${P}truePeakSafe`,
  "stereo-stable": `${P}stereoStable`,
  "dynamic-range-healthy": `${P}dynamicRangeHealthy`,
  "lossless-source": `${P}losslessSource`,
};

describe("verdicts of real measurements", () => {
  it.each(VERDICTS)("%s against %s: %s, %s", (track, targetId, score, status, rules, improvements) => {
    const { fileInfo, analysis } = tracks[track]!;
    const assessment = buildAnalysisAssessment({ analysis, audioInfo: fileInfo, targetId });
    expect(assessment.target.id).toBe(targetId);
    expect(assessment.triggeredRules.map((result) => result.id)).toEqual(rules);
    expect(assessment.score).toBe(score);
    expect(assessment.status).toBe(status);
    expect(assessment.improvements).toEqual(improvements);
    expect(assessment.positives).toEqual(rules.flatMap((id) => POSITIVE_OF_RULE[id] ?? []));
  });

  // track, target, status, passed, warnings, the findings that are not a pass
  it.each([
    ["clean", "streaming", "pass", 8, 0, []],
    ["clean", "cdMaster", "attention", 7, 1, [["bit-depth-different", { current: "24-bit", expected: "16-bit" }]]],
    ["clipped", "cdMaster", "pass", 8, 0, []],
    ["mono32k", "streaming", "attention", 6, 2, [["sample-rate-different", { current: "32 kHz", expected: "44.1 kHz / 48 kHz" }], ["channels-mono", {}]]],
    ["mp3", "streaming", "attention", 6, 1, [["format-mp3", { format: "MP3" }], ["bit-depth-not-applicable", {}]]],
    ["silence", "club", "pass", 8, 0, []],
  ] as const)("export check of %s for %s", (track, targetId, status, passed, warnings, flagged) => {
    const result = buildExportCheck(tracks[track]!.fileInfo, getDeliveryTarget(targetId));
    expect([result.status, result.passedCount, result.warningCount]).toEqual([status, passed, warnings]);
    expect(result.findings).toHaveLength(8);
    expect(
      result.findings.filter((finding) => finding.severity !== "pass").map((finding) => [finding.id, finding.replacements]),
    ).toEqual(flagged);
  });
});
