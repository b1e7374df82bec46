import { describe, expect, it } from "vitest";
import {
  buildExportFileName,
  extensionOfPath,
  fileNameOfPath,
  formatBpmPart,
  normalizeExportExtension,
  parseBpmText,
  sanitizeNamePart,
  stemOfPath,
  type ExportNameParts,
} from "./exportFileName";

const parts = (change: Partial<ExportNameParts>): ExportNameParts => ({
  artist: "",
  title: "",
  version: "",
  bpm: null,
  extension: "wav",
  fallbackStem: "Untitled",
  ...change,
});

describe("sanitizeNamePart", () => {
  it.each([
    ["composes to NFC", "Cafe\u0301", "Café"],
    ["replaces unsafe characters and collapses white space", ' a"b<c>d:e/f\\g|h?i*j\u0001k\u007fl\tm  n ', "a b c d e f g h i j k l m n"],
    ["removes trailing dots and spaces", "Mix v2. . ", "Mix v2"],
    ["keeps 80 code points, counting astral ones once", "🎵".repeat(85), "🎵".repeat(80)],
    ["guards a reserved device name", "con", "_con"],
    ["guards a reserved name with any extension, in any case", "LPT9.final", "_LPT9.final"],
    ["leaves a longer word alone", "console", "console"],
    ["leaves com0 alone", "com0", "com0"],
  ])("%s", (_, input, expected) => {
    expect(sanitizeNamePart(input)).toBe(expected);
  });

  it("falls back when nothing is left", () => {
    expect(sanitizeNamePart(' ?* . ', "Untitled")).toBe("Untitled");
    expect(sanitizeNamePart("")).toBe("");
  });
});

describe("buildExportFileName", () => {
  it("joins the parts with the rounded tempo", () => {
    expect(buildExportFileName(parts({ artist: "Nova", title: "Night Drive", version: "Master", bpm: 124 }))).toBe(
      "Nova - Night Drive - Master - 124 BPM.wav",
    );
    expect(buildExportFileName(parts({ title: "con", bpm: 124.4, extension: ".Mp3 " }))).toBe("_con - 124 BPM.mp3");
  });

  it("uses the fallback stem when every part is empty", () => {
    expect(buildExportFileName(parts({ extension: "flac" }))).toBe("Untitled.flac");
    expect(buildExportFileName(parts({ fallbackStem: "Без названия" }))).toBe("Без названия.wav");
    expect(buildExportFileName(parts({ fallbackStem: " " }))).toBe("Untitled.wav");
  });

  it("keeps the stem to 180 characters and the whole name within 191", () => {
    const long = "a".repeat(80);
    const name = buildExportFileName(parts({ artist: long, title: long, version: long, bpm: 400, extension: "abcdefghij" }));
    expect(Array.from(name)).toHaveLength(191);
    expect(name.endsWith(".abcdefghij")).toBe(true);
    // The cut at 180 lands right after "c. ", which is trimmed away again.
    const cut = buildExportFileName(parts({ artist: "a".repeat(80), title: "b".repeat(80), version: `${"c".repeat(12)}. dd` }));
    expect(cut).toBe(`${"a".repeat(80)} - ${"b".repeat(80)} - ${"c".repeat(12)}.wav`);
  });
});

describe("name helpers", () => {
  it.each([
    [".Mp3 ", "mp3"],
    ["..FLAC", "flac"],
    ["w av", "wav"],
    ["", "wav"],
    ["abcdefghijk", "wav"],
    ["wävé", "wav"],
  ])("normalises the extension %j to %s", (input, expected) => {
    expect(normalizeExportExtension(input)).toBe(expected);
  });

  it.each([
    [19.6, ""],
    [20, "20 BPM"],
    [124.4, "124 BPM"],
    [400, "400 BPM"],
    [400.4, ""],
    [null, ""],
    [Number.NaN, ""],
  ])("formats the tempo %s as %j", (bpm, expected) => {
    expect(formatBpmPart(bpm)).toBe(expected);
  });

  it.each([
    ["", true],
    ["  ", true],
    ["19.6", false],
    ["20", true],
    ["400", true],
    ["401", false],
    ["abc", false],
  ])("takes the BPM field %j as valid: %s", (text, valid) => {
    expect(parseBpmText(text).valid).toBe(valid);
  });

  it.each([
    ["/music/take 3.WAV", "take 3.WAV", "take 3", "wav"],
    ["C:\\exports\\mix.final.aiff", "mix.final.aiff", "mix.final", "aiff"],
    ["/music/folder/", "folder", "folder", null],
    ["/music/.hidden", ".hidden", ".hidden", null],
    ["/music/trailing.", "trailing.", "trailing", null],
    ["plain", "plain", "plain", null],
  ])("splits %s", (path, name, stem, extension) => {
    expect(fileNameOfPath(path)).toBe(name);
    expect(stemOfPath(path)).toBe(stem);
    expect(extensionOfPath(path)).toBe(extension);
  });
});
