import { describe, expect, it } from "vitest";
import { translate } from "../../i18n/translate";
import { analysisResult } from "../../testing/analysisFixtures";
import { getDeliveryTarget } from "./deliveryTargets";
import { buildMetricCards, buildMetricRangeBars, formatMetricValue, metricStatusKey } from "./metricCards";

const streaming = getDeliveryTarget("streaming");
const round = (percent: number) => Math.round(percent * 1e4) / 1e4;

describe("metric cards", () => {
  it("show the four headline measurements against the profile", () => {
    const cards = buildMetricCards(
      analysisResult({ integratedLufs: -14.256, truePeakDbtp: -0.5, loudnessRangeLu: 1.5, stereoCorrelation: 0.2 }),
      streaming,
      "en",
    );
    expect(cards).toEqual([
      {
        id: "loudness",
        label: "Integrated LUFS",
        help: "LUFS estimates average perceived loudness across the whole track.",
        current: "-14.26 LUFS",
        target: "-16…-11 LUFS",
        status: "ok",
      },
      {
        id: "truePeak",
        label: "True Peak",
        help: "True Peak estimates peaks that may appear between samples after conversion.",
        current: "-0.50 dBTP",
        target: "≤ -1.0 dBTP",
        status: "attention",
      },
      {
        id: "dynamics",
        label: "Loudness Range",
        help: "LRA shows how much perceived loudness changes through the track.",
        current: "1.50 LU",
        target: "≥ 2.0 LU",
        status: "attention",
      },
      {
        id: "stereo",
        label: "Stereo Correlation",
        help: "Stereo correlation helps reveal possible phase and mono-compatibility risks.",
        current: "0.20",
        target: "≥ 0.20",
        status: "ok",
      },
    ]);
  });

  it("speak Russian for labels and help", () => {
    const cards = buildMetricCards(analysisResult(), streaming, "ru");
    expect(cards.map((card) => card.label)).toEqual([
      "Интегральная громкость, LUFS",
      "Истинный пик",
      "Диапазон громкости (LRA)",
      "Стереокорреляция",
    ]);
    expect(cards[3]?.help).toBe("Стереокорреляция помогает заметить возможные проблемы с фазой и звучанием в моно.");
    expect(translate("ru", metricStatusKey("unavailable"))).toBe("Нет данных");
    expect(translate("en", metricStatusKey("attention"))).toBe("Check");
  });

  it("mark missing measurements unavailable", () => {
    const cards = buildMetricCards(
      analysisResult({ integratedLufs: null, loudnessRangeLu: null, stereoCorrelation: null }),
      streaming,
      "en",
    );
    expect(cards.map((card) => [card.id, card.current, card.status])).toEqual([
      ["loudness", "--", "unavailable"],
      ["truePeak", "-1.20 dBTP", "ok"],
      ["dynamics", "--", "unavailable"],
      ["stereo", "--", "unavailable"],
    ]);
  });

  it.each([
    [-16, "ok"],
    [-11, "ok"],
    [-16.01, "attention"],
    [-10.99, "attention"],
  ] as const)("judge loudness %s as %s, ends included", (integratedLufs, status) => {
    expect(buildMetricCards(analysisResult({ integratedLufs }), streaming, "en")[0]?.status).toBe(status);
  });

  it("compare the true peak with the ceiling only", () => {
    const [, truePeak] = buildMetricCards(
      analysisResult({ samplePeakDbfs: 0, truePeakDbtp: -1 }),
      streaming,
      "en",
    );
    expect(truePeak?.status).toBe("ok");
    expect(buildMetricCards(analysisResult(), getDeliveryTarget("club"), "en")[1]?.target).toBe("≤ -0.3 dBTP");
    expect(buildMetricCards(analysisResult(), getDeliveryTarget("spotify"), "en")[1]?.target).toBe("≤ -1.0 dBTP");
  });

  it("write missing values as two dashes, and Russian numbers with a decimal comma", () => {
    expect(formatMetricValue(null, " LU")).toBe("--");
    expect(formatMetricValue(-0.005, "")).toBe("-0.01");
    const cards = buildMetricCards(
      analysisResult({ integratedLufs: -15.844, truePeakDbtp: -1.5, loudnessRangeLu: null, stereoCorrelation: -0.005 }),
      streaming,
      "ru",
    );
    expect(cards.map((card) => [card.current, card.target])).toEqual([
      ["-15,84 LUFS", "-16…-11 LUFS"],
      ["-1,50 dBTP", "≤ -1,0 dBTP"],
      ["--", "≥ 2,0 LU"],
      ["-0,01", "≥ 0,20"],
    ]);
  });
});

describe("metric range bars", () => {
  it("place the streaming bands and the markers on the fixed scales", () => {
    const bars = buildMetricRangeBars(
      analysisResult({ integratedLufs: -35, truePeakDbtp: 2, loudnessRangeLu: 10, stereoCorrelation: null }),
      streaming,
      "en",
    );
    expect(bars.map((bar) => [bar.id, bar.markerPercent, round(bar.targetStartPercent), round(bar.targetEndPercent)])).toEqual([
      ["loudness", 0, 56, 76],
      ["truePeak", 100, 0, 71.4286],
      ["dynamics", 50, 10, 100],
      ["stereo", null, 60, 100],
    ]);
    expect(bars[3]).toMatchObject({ current: "--", status: "unavailable" });
  });

  it("follow the profile's band", () => {
    const [loudness, truePeak] = buildMetricRangeBars(analysisResult(), getDeliveryTarget("archiveMaster"), "en");
    expect([round(loudness!.targetStartPercent), round(loudness!.targetEndPercent)]).toEqual([24, 88]);
    expect(round(truePeak!.targetEndPercent)).toBe(71.4286);
  });
});
