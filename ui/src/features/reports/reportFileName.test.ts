import { describe, expect, it } from "vitest";
import { defaultReportFileName, withheldReportPath } from "./reportFileName";

describe("defaultReportFileName", () => {
  it.each([
    ["mix.wav", "html", "mix-quenbar-report.html"],
    ["Мой трек (финал).wav", "json", "Мой-трек-финал-quenbar-report.json"],
    ["mix.final.wav", "html", "mix-final-quenbar-report.html"],
    ["..wav", "json", "track-quenbar-report.json"],
    [".wav", "json", "track-quenbar-report.json"],
    ["mix.", "html", "mix-quenbar-report.html"],
    ['Мой трек <b>&"\'.wav', "html", "Мой-трек-b-quenbar-report.html"],
    ["ёлка_Ё-1 .flac", "json", "ёлка_Ё-1-quenbar-report.json"],
    ["😀.mp3", "json", "track-quenbar-report.json"],
    [`${"a".repeat(100)}.wav`, "html", `${"a".repeat(80)}-quenbar-report.html`],
  ])("%s as %s gives %s", (fileName, extension, expected) => {
    expect(defaultReportFileName(fileName, extension)).toBe(expected);
  });
});

describe("withheldReportPath", () => {
  it.each([
    ["a b.wav", "quenbar-report://a%20b.wav"],
    ["Мой.wav", "quenbar-report://%D0%9C%D0%BE%D0%B9.wav"],
    ["it's (1)!~*.wav", "quenbar-report://it's%20(1)!~*.wav"],
    ["", "quenbar-report://imported-track"],
  ])("%s gives %s", (fileName, path) => {
    expect(withheldReportPath({ fileName })).toBe(path);
  });

  it("keeps the first 200 code units and leaves out a pair cut at the limit", () => {
    expect(withheldReportPath({ fileName: "x".repeat(250) })).toBe(`quenbar-report://${"x".repeat(200)}`);
    const straddling = `${"x".repeat(199)}😀tail`;
    expect(withheldReportPath({ fileName: straddling })).toBe(`quenbar-report://${"x".repeat(199)}`);
  });

  it("never throws on a lone surrogate", () => {
    expect(withheldReportPath({ fileName: "a\uD800b.wav" })).toBe("quenbar-report://a%EF%BF%BDb.wav");
    expect(withheldReportPath({ fileName: "\uDC00" })).toBe("quenbar-report://%EF%BF%BD");
  });
});
