import { describe, expect, it } from "vitest";
import {
  formatChannels,
  formatComparisonValue,
  formatLufs,
  formatMatchGain,
  formatPlaybackTime,
  referencePlayerSettingsKey,
} from "./compareFormat";

describe("Compare formats", () => {
  it.each<[number, string]>([
    [0, "0:00"],
    [-3, "0:00"],
    [Number.NaN, "0:00"],
    [Number.POSITIVE_INFINITY, "0:00"],
    [59.99, "0:59"],
    [61, "1:01"],
    [3725.4, "62:05"],
  ])("writes %s seconds as %s", (seconds, text) => {
    expect(formatPlaybackTime(seconds)).toBe(text);
  });

  it.each<[number, string]>([
    [1.46, "+1.5 dB"],
    [0, "0.0 dB"],
    [-5, "-5.0 dB"],
    [Number.NaN, "0.0 dB"],
  ])("writes a match gain of %s as %s", (gain, text) => {
    expect(formatMatchGain("en", gain)).toBe(text);
  });

  it("writes missing measurements as two dashes and texts unchanged", () => {
    expect(formatLufs("en", -14.04)).toBe("-14.0 LUFS");
    expect(formatLufs("en", null)).toBe("--");
    expect(formatChannels("en", 2)).toBe("2");
    expect(formatChannels("en", null)).toBe("--");
    expect(formatComparisonValue("en", -1.234, 2, "dBTP")).toBe("-1.23 dBTP");
    expect(formatComparisonValue("en", 44100, 0, "Hz")).toBe("44,100 Hz");
    expect(formatComparisonValue("ru", 48000, 0, "Hz")).toBe("48\u00a0000 Гц");
    expect(formatComparisonValue("en", null, 1, "LU")).toBe("--");
    expect(formatComparisonValue("en", "WAV", 0, null)).toBe("WAV");
  });

  it("writes the same values in Russian with a decimal comma and Russian units", () => {
    expect([
      formatMatchGain("ru", 1.46),
      formatLufs("ru", -15.84),
      formatComparisonValue("ru", -15.844, 2, "LUFS"),
      formatComparisonValue("ru", 183.27, 2, "s"),
      formatComparisonValue("ru", 24, 0, "bit"),
    ]).toEqual(["+1,5 дБ", "-15,8 LUFS", "-15,84 LUFS", "183,27 с", "24 бит"]);
  });

  it("keys saved player settings by three-decimal volumes and the switch", () => {
    expect(referencePlayerSettingsKey({ trackAVolume: 1, referenceBVolume: 0.12345, loudnessMatchEnabled: true })).toBe(
      "1.000:0.123:true",
    );
    expect(referencePlayerSettingsKey({ trackAVolume: 0.5, referenceBVolume: 1.5, loudnessMatchEnabled: false })).toBe(
      "0.500:1.500:false",
    );
  });
});
