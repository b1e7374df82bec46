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
    expect(formatMatchGain(gain)).toBe(text);
  });

  it("writes missing measurements as two dashes and texts unchanged", () => {
    expect(formatLufs(-14.04)).toBe("-14.0 LUFS");
    expect(formatLufs(null)).toBe("--");
    expect(formatChannels(2)).toBe("2");
    expect(formatChannels(null)).toBe("--");
    expect(formatComparisonValue(-1.234, 2, " dBTP")).toBe("-1.23 dBTP");
    expect(formatComparisonValue(null, 1, " LU")).toBe("--");
    expect(formatComparisonValue("WAV", 0, "")).toBe("WAV");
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
