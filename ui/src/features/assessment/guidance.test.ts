import { describe, expect, it } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import type { AudioAnalysisResult } from "../../records/audio";
import { getDeliveryTarget } from "./deliveryTargets";
import { buildGuidanceText, buildImprovementCopy, joinImprovementCopy } from "./guidance";
import { buildMetricCards } from "./metricCards";

const streaming = getDeliveryTarget("streaming");

function guidance(key: string, analysis: Partial<AudioAnalysisResult>, language = "en", targetId = "streaming") {
  return buildGuidanceText(
    `assessment.improvement.${key}`,
    analysisResult(analysis),
    getDeliveryTarget(targetId),
    language,
  );
}

describe("buildGuidanceText", () => {
  it.each([
    [
      "loudnessTooQuiet",
      { integratedLufs: -18.34 },
      "Starting reference: about +2.3 dB from the current -18.34 LUFS toward -16…-11 LUFS. Recheck because limiting can change the result.",
      "Для начала: примерно +2,3 дБ от текущих -18,34 LUFS к диапазону -16…-11 LUFS. Проверьте снова — лимитер может изменить результат.",
    ],
    [
      "loudnessTooQuiet",
      { integratedLufs: -16.05 },
      "Starting reference: about +0.1 dB from the current -16.05 LUFS toward -16…-11 LUFS. Recheck because limiting can change the result.",
      "Для начала: примерно +0,1 дБ от текущих -16,05 LUFS к диапазону -16…-11 LUFS. Проверьте снова — лимитер может изменить результат.",
    ],
    [
      "loudnessTooLoud",
      { integratedLufs: -7.25 },
      "Starting reference: about -3.8 dB from the current -7.25 LUFS toward -16…-11 LUFS. Recheck after export.",
      "Для начала: примерно -3,8 дБ от текущих -7,25 LUFS к диапазону -16…-11 LUFS. После экспорта проверьте снова.",
    ],
    [
      "truePeakRisk",
      { truePeakDbtp: -0.42 },
      "Lower the master or limiter ceiling by at least about 0.6 dB: current -0.42 dBTP, target no higher than -1.0 dBTP.",
      "Опустите мастер или потолок лимитера хотя бы примерно на 0,6 дБ: сейчас -0,42 dBTP, цель — не выше -1,0 dBTP.",
    ],
    [
      "clippingRisk",
      { truePeakDbtp: 0.5 },
      "Lower the master or limiter ceiling by at least about 1.5 dB: current 0.50 dBTP, target no higher than -1.0 dBTP.",
      "Опустите мастер или потолок лимитера хотя бы примерно на 1,5 дБ: сейчас 0,50 dBTP, цель — не выше -1,0 dBTP.",
    ],
    [
      "clippingRisk",
      { truePeakDbtp: -3 },
      "Lower the master or limiter ceiling by at least about 0.1 dB: current -3.00 dBTP, target no higher than -1.0 dBTP.",
      "Опустите мастер или потолок лимитера хотя бы примерно на 0,1 дБ: сейчас -3,00 dBTP, цель — не выше -1,0 dBTP.",
    ],
    [
      "lowDynamics",
      { loudnessRangeLu: 1.25 },
      "Current LRA is 1.25 LU. As a basic warning threshold, aim for at least 2.0 LU and confirm the result by listening.",
      "Сейчас LRA — 1,25 LU. Базовый порог — не меньше 2,0 LU; результат обязательно проверьте на слух.",
    ],
    [
      "stereoPhaseRisk",
      { stereoCorrelation: -0.125 },
      "Current correlation is -0.13. Aim for at least 0.20; also listen in mono before changing stereo processing.",
      "Сейчас корреляция — -0,13. Ориентир — не меньше 0,20; прежде чем менять стереообработку, послушайте и в моно.",
    ],
  ] as const)("%s for %j", (key, analysis, english, russian) => {
    expect(guidance(key, analysis, "en")).toBe(english);
    expect(guidance(key, analysis, "ru")).toBe(russian);
  });

  it.each([
    ["loudnessUnavailable", {}],
    ["mp3Source", {}],
    ["sampleRateLow", {}],
    ["loudnessTooQuiet", { integratedLufs: null }],
    ["loudnessTooLoud", { integratedLufs: null }],
    ["lowDynamics", { loudnessRangeLu: null }],
    ["stereoPhaseRisk", { stereoCorrelation: null }],
  ] as const)("has none for %s with %j", (key, analysis) => {
    expect(guidance(key, analysis)).toBeNull();
  });

  it("has none for keys outside the improvements", () => {
    expect(buildGuidanceText("assessment.positive.truePeakSafe", analysisResult(), streaming, "en")).toBeNull();
    expect(buildGuidanceText("__proto__", analysisResult(), streaming, "en")).toBeNull();
  });

  it("uses the profile's own numbers", () => {
    expect(guidance("truePeakRisk", { truePeakDbtp: -0.1 }, "en", "club")).toBe(
      "Lower the master or limiter ceiling by at least about 0.2 dB: current -0.10 dBTP, target no higher than -0.3 dBTP.",
    );
    expect(guidance("loudnessTooQuiet", { integratedLufs: -12 }, "en", "club")).toContain("toward -10…-6 LUFS");
  });
});

describe("improvement copy", () => {
  it("joins the finding, its action and the guidance", () => {
    const copy = buildImprovementCopy(
      "assessment.improvement.lowDynamics",
      analysisResult({ loudnessRangeLu: 1.5 }),
      streaming,
      "en",
    );
    expect(copy).toEqual({
      text: "Measured LRA is below the basic warning threshold; confirm the result by listening before changing dynamics.",
      action:
        "Compare at matched loudness; if the master sounds over-compressed, consider reducing limiter or compressor pressure.",
      guidance:
        "Current LRA is 1.50 LU. As a basic warning threshold, aim for at least 2.0 LU and confirm the result by listening.",
    });
    expect(joinImprovementCopy(copy)).toBe(`${copy.text} ${copy.action} ${copy.guidance}`);
  });

  it("leaves out what a finding does not have", () => {
    const copy = buildImprovementCopy("assessment.improvement.mp3Source", analysisResult(), streaming, "ru");
    expect(copy.guidance).toBeNull();
    expect(joinImprovementCopy(copy)).toBe(
      "MP3 — формат с потерями; финальный мастер проверяйте в WAV или AIFF. Для финальной технической проверки экспортируйте копию в WAV или AIFF; 24 бита — удобный рабочий вариант, если поддерживается.",
    );
    const unknown = buildImprovementCopy("assessment.improvement.gone", analysisResult(), streaming, "en");
    expect(unknown).toEqual({ text: "", action: null, guidance: null });
    expect(joinImprovementCopy(unknown)).toBe("");
  });
});

describe("guidance beside the metric cards", () => {
  // The sentence and the card sit on one screen: one reading, one precision.
  it.each([
    ["en", "lowDynamics", "dynamics", { loudnessRangeLu: 0.85 }, "0.85 LU"],
    ["ru", "lowDynamics", "dynamics", { loudnessRangeLu: 0.85 }, "0,85 LU"],
    ["ru", "loudnessTooQuiet", "loudness", { integratedLufs: -20.05 }, "-20,05 LUFS"],
    ["en", "loudnessTooLoud", "loudness", { integratedLufs: -7.25 }, "-7.25 LUFS"],
    ["ru", "truePeakRisk", "truePeak", { truePeakDbtp: 0.505 }, "0,51 dBTP"],
  ] as const)("%s %s writes the value as the %s card does", (language, key, card, analysis, shown) => {
    const current = buildMetricCards(analysisResult(analysis), streaming, language).find((item) => item.id === card)?.current;
    expect(current).toBe(shown);
    expect(guidance(key, analysis, language)).toContain(shown);
  });
});
