import { describe, expect, it } from "vitest";
import { bandVerdict, formatAnalyzedSeconds, formatLevelCorrection } from "./spectrumVerdicts";

describe("bandVerdict", () => {
  it.each<[number | null, string, string | null, number]>([
    [null, "unavailable", null, 0],
    [Number.NaN, "unavailable", null, 0],
    [0.74, "similar", null, 0],
    [-0.74, "similar", null, 0],
    [0.75, "a", "0.8", 3.125],
    [-3, "b", "3.0", 12.5],
    [15, "a", "15.0", 50],
    [-12, "b", "12.0", 50],
  ])("reads a difference of %s dB", (differenceDb, side, difference, fillPercent) => {
    expect(bandVerdict({ id: "low", differenceDb })).toEqual({ id: "low", side, difference, fillPercent });
  });
});

describe("summary line", () => {
  it.each<[number, string]>([
    [0.04, "0.0 dB"],
    [-0.04, "0.0 dB"],
    [1.26, "+1.3 dB"],
    [-2.5, "-2.5 dB"],
  ])("writes a level correction of %s as %s", (value, text) => {
    expect(formatLevelCorrection(value)).toBe(text);
  });

  it("writes sampled lengths with the language's digits and at most one decimal", () => {
    expect(formatAnalyzedSeconds("en", 30)).toBe("30");
    expect(formatAnalyzedSeconds("en", 12.345)).toBe("12.3");
    expect(formatAnalyzedSeconds("ru", 12.345)).toBe("12,3");
  });

  it("writes Russian differences and corrections with a decimal comma", () => {
    expect(bandVerdict({ id: "low", differenceDb: -29.24 }, "ru").difference).toBe("29,2");
    expect(formatLevelCorrection(1.46, "ru")).toBe("+1,5 dB");
  });
});
