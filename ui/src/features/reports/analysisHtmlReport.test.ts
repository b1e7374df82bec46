// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import cleanEntry from "../history/fixtures/entry-clean-streaming.json";
import clippedEntry from "../history/fixtures/entry-clipped-club.json";
import type { AnalysisHistoryEntry } from "../../records/history";
import { renderAnalysisHtmlReport } from "./analysisHtmlReport";
import { escapeHtml } from "./htmlEscape";
import { formatFileSize } from "./reportFormat";

const clean = cleanEntry.entry as AnalysisHistoryEntry;
const clipped = clippedEntry.entry as AnalysisHistoryEntry;
const HOSTILE = `Мой трек <b>&"'.wav`;

const parse = (html: string) => new DOMParser().parseFromString(html, "text/html");

describe("escapeHtml and formatFileSize", () => {
  it("escapes the five characters, ampersand first", () => {
    expect(escapeHtml(`<a href="x">&'</a>`)).toBe("&lt;a href=&quot;x&quot;&gt;&amp;&#039;&lt;/a&gt;");
  });

  it.each([
    [0, "en-US", "0 B"],
    [1023, "en-US", "1,023 B"],
    [1536, "en-US", "1.5 KB"],
    [1048576, "en-US", "1 MB"],
    [6350444, "en-US", "6.06 MB"],
    [1536, "ru-RU", "1,5 KB"],
    [5 * 1024 ** 4, "en-US", "5,120 GB"],
  ])("formatFileSize(%s, %s) = %s", (bytes, locale, text) => {
    expect(formatFileSize(bytes, locale)).toBe(text);
  });
});

describe("renderAnalysisHtmlReport", () => {
  const hostile: AnalysisHistoryEntry = {
    ...clean,
    fileName: HOSTILE,
    path: "/music/<i>x</i>/Мой трек.wav",
    appVersion: "<script>",
    fileInfo: { ...clean.fileInfo!, fileName: HOSTILE, path: "/music/<i>x</i>/Мой трек.wav" },
  };

  it("writes the file name escaped in the title and heading, and nothing made of it", () => {
    const html = renderAnalysisHtmlReport(hostile, "en");
    expect(html).not.toMatch(/<script|<b>|<i>/);
    const doc = parse(html);
    expect(doc.title).toBe(`${HOSTILE} — Quenbar`);
    expect(doc.querySelector("h1")?.textContent).toBe(HOSTILE);
    expect(doc.querySelectorAll("b, i, script").length).toBe(0);
    expect(doc.querySelector("footer")?.textContent).toContain("Quenbar <script> · technical-score-1");
  });

  it("leaves the path out unless asked, and then shows it in the header", () => {
    const without = renderAnalysisHtmlReport(hostile, "en");
    expect(without).not.toContain("Мой трек.wav");
    expect(without).not.toContain("Local source path");
    expect(parse(without).querySelector("section:last-of-type li:last-child")?.textContent).toBe(
      "The local source path was excluded from this report for privacy.",
    );
    const withPath = parse(renderAnalysisHtmlReport(hostile, "en", null, { includeLocalPath: true }));
    expect(withPath.querySelector("header .path span")?.textContent).toBe(hostile.path);
    expect(withPath.body.textContent).not.toContain("excluded from this report");
  });

  it("escapes imported export-check replacements after filling them in", () => {
    const entry: AnalysisHistoryEntry = {
      ...clean,
      exportCheck: {
        ...clean.exportCheck!,
        findings: [{ id: "f", category: "format", severity: "pass", messageKey: "exportChecker.finding.formatRecommended", replacements: { format: "<img src=x onerror=alert(1)>" } }],
      },
    };
    const doc = parse(renderAnalysisHtmlReport(entry, "en"));
    expect(doc.querySelectorAll("img").length).toBe(0);
    expect(doc.body.textContent).toContain("<img src=x onerror=alert(1)> is among the lossless formats");
  });

  it("explains a legacy entry with the notice and its saved score", () => {
    const legacy = { ...clipped, scoringVersion: "legacy-1", triggeredRules: [], score: 7 };
    const doc = parse(renderAnalysisHtmlReport(legacy, "en"));
    expect(doc.querySelector(".notice")).not.toBeNull();
    expect(doc.body.textContent).toContain("No saved rule changed the technical score.");
    expect(doc.querySelector(".score strong")?.textContent).toBe("7.0/10");
  });

  it("lists deductions, and shows a comparison only with a previous check", () => {
    const html = renderAnalysisHtmlReport(clipped, "en");
    const doc = parse(html);
    expect(doc.querySelector(".notice")).toBeNull();
    expect([...doc.querySelectorAll("li span")].some((s) => /^Score impact: -\d\.\d$/.test(s.textContent ?? ""))).toBe(true);
    expect(html).not.toContain("Compared with the previous check");
    const compared = parse(renderAnalysisHtmlReport(clipped, "en", { ...clipped, score: clipped.score - 1 }));
    expect(compared.body.textContent).toContain("The technical readiness score increased.");
  });

  it("shows the missing export snapshot and unavailable values", () => {
    const entry = {
      ...clean,
      exportCheck: null,
      analysis: { ...clean.analysis, integratedLufs: null },
      fileInfo: { ...clean.fileInfo!, codec: "", bitDepth: null },
    };
    const doc = parse(renderAnalysisHtmlReport(entry, "en"));
    expect(doc.body.textContent).toContain("This history entry does not contain a saved Export Checker result.");
    const rows = Object.fromEntries(
      [...doc.querySelectorAll(".grid .row")].map((row) => [row.querySelector("span")?.textContent, row.querySelector("strong")?.textContent]),
    );
    expect(rows["Integrated LUFS"]).toBe("Not available");
    expect(rows["Codec"]).toBe("Not available");
    expect(rows["Bit Depth"]).toBe("Not available");
  });

  it("speaks Russian with ru-RU numbers and units throughout", () => {
    const doc = parse(renderAnalysisHtmlReport(clean, "ru"));
    expect(doc.documentElement.lang).toBe("ru");
    expect(doc.querySelector("h2")?.textContent).toBe("Результат");
    const rows = Object.fromEntries(
      [...doc.querySelectorAll(".grid .row")].map((row) => [row.querySelector("span")?.textContent, row.querySelector("strong")?.textContent]),
    );
    expect(rows["Частота дискретизации"]).toMatch(/^44\s100 Гц$/);
    expect(rows["Пик по сэмплам"]).toMatch(/^-?\d+,\d\d dBFS$/);
  });

  it("leaves no English number or unit on a Russian report, stored findings included", () => {
    const entry: AnalysisHistoryEntry = { ...clipped, score: 9, analysis: { ...clipped.analysis, integratedLufs: -13.85 } };
    const doc = parse(renderAnalysisHtmlReport(entry, "ru", clean));
    const shown = [...doc.querySelectorAll("main > section")].map((section) => section.textContent ?? "").join("\n");
    expect(shown).toContain("9,0/10");
    expect(shown).toContain("-13,85 LUFS");
    expect(shown).not.toMatch(/\d\.\d/);
    expect(shown).not.toMatch(/\d[ -](Hz|kHz|bit|MB|KB|s)\b/);
  });
});
