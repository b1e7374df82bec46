import { describe, expect, it } from "vitest";
import { localizedPlainText, localizedReplacements } from "./plainText";

describe("stored plain texts in the interface language", () => {
  it.each([
    ["48 kHz", "48 кГц"],
    ["44.1 kHz / 48 kHz", "44,1 кГц / 48 кГц"],
    ["24-bit", "24 бит"],
    ["16-bit / 24-bit", "16 бит / 24 бит"],
    ["49.4 MB", "49,4 МБ"],
    ["512 KB", "512 КБ"],
    ["3:05", "3:05"],
    ["PCM integer", "PCM, целые"],
    ["MP3 (320 kbps)", "MP3 (320 кбит/с)"],
    ["FLAC", "FLAC"],
    ["Hz-ish 48 kHzx", "Hz-ish 48 kHzx"],
  ])("%s reads %s in Russian and stays as stored in English", (stored, russian) => {
    expect(localizedPlainText("ru", stored)).toBe(russian);
    expect(localizedPlainText("en", stored)).toBe(stored);
  });

  it("converts every replacement of a finding", () => {
    expect(localizedReplacements("ru", { current: "44.1 kHz", expected: "48 kHz" })).toEqual({ current: "44,1 кГц", expected: "48 кГц" });
  });
});
