import { describe, expect, it } from "vitest";
import {
  formatBitDepth,
  formatFileSize,
  formatFrequency,
  formatNumber,
  formatNumericDay,
  formatQuantity,
  formatSampleRateHz,
  formatSampleRateKhz,
  formatSeconds,
  formatTempo,
  plainDurationText,
  plainFileSizeText,
  plainSampleRateText,
  roundHalfAway,
  fixedText,
} from "./format";

describe("language number and unit formats", () => {
  it.each([
    ["loudness", () => formatQuantity("en", -15.844, "LUFS", { decimals: 2 }), () => formatQuantity("ru", -15.844, "LUFS", { decimals: 2 }), "-15.84 LUFS", "-15,84 LUFS"],
    ["signed gain", () => formatQuantity("en", 1.5, "dB", { decimals: 1, signed: true }), () => formatQuantity("ru", 1.5, "dB", { decimals: 1, signed: true }), "+1.5 dB", "+1,5 дБ"],
    ["gain rounding to zero", () => formatQuantity("en", -0.04, "dB", { decimals: 1, signed: true }), () => formatQuantity("ru", 0.04, "dB", { decimals: 1, signed: true }), "0.0 dB", "0,0 дБ"],
    ["grouping", () => formatSampleRateHz("en", 44100), () => formatSampleRateHz("ru", 44100), "44,100 Hz", "44\u00a0100 Гц"],
    ["kilohertz", () => formatSampleRateKhz("en", 44100), () => formatSampleRateKhz("ru", 48000), "44.1 kHz", "48 кГц"],
    ["frequency", () => formatFrequency("en", 250), () => formatFrequency("ru", 2500), "250 Hz", "2,5 кГц"],
    ["bit depth", () => formatBitDepth("en", 24), () => formatBitDepth("ru", 24), "24-bit", "24 бит"],
    ["file size", () => formatFileSize("en", 1_048_575), () => formatFileSize("ru", 5_242_880), "1024.0 KB", "5,0 МБ"],
    ["small file", () => formatFileSize("en", 512), () => formatFileSize("ru", 512), "512 B", "512 Б"],
    ["seconds", () => formatSeconds("en", 183.2667), () => formatSeconds("ru", 183.2667), "183.27 s", "183,27 с"],
    ["tempo", () => formatTempo("en", 120), () => formatTempo("ru", 119.84), "120.0 BPM", "119,8 BPM"],
    ["numeric day", () => formatNumericDay("en", Date.UTC(2026, 6, 3, 23, 30)), () => formatNumericDay("ru", Date.UTC(2026, 6, 3)), "03/07/2026", "03.07.2026"],
    ["at most one decimal", () => formatNumber("en", 2000, { maxDecimals: 1 }), () => formatNumber("ru", 2000, { maxDecimals: 1 }), "2,000", "2\u00a0000"],
  ])("%s", (_name, english, russian, en, ru) => {
    expect([english(), russian()]).toEqual([en, ru]);
  });

  it("writes a missing or non-finite value as --", () => {
    expect([formatQuantity("ru", null, "LUFS"), formatNumber("en", Number.NaN), formatBitDepth("en", undefined)]).toEqual([
      "--",
      "--",
      "--",
    ]);
  });
});

describe("export property texts", () => {
  it.each([
    [48000, "48 kHz"],
    [192000, "192 kHz"],
    [44100, "44.1 kHz"],
    [88200, "88.2 kHz"],
    [176400, "176.4 kHz"],
    [22050, "22.1 kHz"],
    [11025, "11.0 kHz"],
    [8000, "8 kHz"],
  ])("%s Hz reads %s", (hertz, text) => {
    expect(plainSampleRateText(hertz)).toBe(text);
  });

  it.each([
    [185.7, "3:05"],
    [4503, "75:03"],
    [59.999, "0:59"],
    [0.4, "0:00"],
  ])("%s s reads %s", (seconds, text) => {
    expect(plainDurationText(seconds)).toBe(text);
  });

  it.each([
    [100, "1 KB"],
    [512, "1 KB"],
    [1536, "2 KB"],
    [1048575, "1024 KB"],
    [1048576, "1.0 MB"],
    [45_718_732, "43.6 MB"],
  ])("%s bytes read %s", (bytes, text) => {
    expect(plainFileSizeText(bytes)).toBe(text);
  });
});

describe("rounding of shown values", () => {
  // Each value is stored as the nearest double, often just below the written half (-13.85 is
  // -13.8499999…): the written decimal decides, away from zero.
  it.each([
    [-13.85, 1, -13.9, "-13.9", "-13,9"],
    [0.85, 1, 0.9, "0.9", "0,9"],
    [1.005, 2, 1.01, "1.01", "1,01"],
    [2.675, 2, 2.68, "2.68", "2,68"],
    [-0.05, 1, -0.1, "-0.1", "-0,1"],
    [-0.04, 1, 0, "0.0", "0,0"],
    [7.25, 0, 7, "7", "7"],
    [9.5, 0, 10, "10", "10"],
    [1e-7, 2, 0, "0.00", "0,00"],
  ])("%d to %i decimals", (value, decimals, rounded, en, ru) => {
    expect(roundHalfAway(value, decimals)).toBe(rounded);
    expect(fixedText(value, decimals)).toBe(en);
    expect(formatNumber("en", value, { decimals })).toBe(en);
    expect(formatNumber("ru", value, { decimals })).toBe(ru);
  });

  it("rounds a value the same with at most as with exactly that many decimals", () => {
    expect(formatNumber("en", 44.05, { maxDecimals: 1 })).toBe("44.1");
    expect(formatQuantity("ru", 0.85, "LU", { decimals: 1 })).toBe("0,9 LU");
  });
});
