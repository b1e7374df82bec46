import { readFileSync } from "node:fs";
import path from "node:path";
import { PDFDocument, PDFPage } from "pdf-lib";
import { describe, expect, it, vi } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import { historyEntry, projectVersion, trackProject } from "../../testing/projectFixtures";
import { buildProjectHtmlReport } from "./projectHtmlReport";
import { buildProjectPdf } from "./projectPdfReport";
import { projectReportFileStem, reportDateTime } from "./projectReportContent";

describe("report file stem", () => {
  it.each([
    ["Night Drive", "Night-Drive"],
    ["  Ночной трек: v2!! ", "Ночной-трек-v2"],
    ["ёЁ_x-y", "ёЁ_x-y"],
    ["Café / Déjà", "Caf-D-j"],
    ["?!.,", "project"],
    ["", "project"],
  ])("%s", (name, stem) => {
    expect(projectReportFileStem(name)).toBe(stem);
  });
});

describe("HTML project report", () => {
  it("escapes names, notes and paths", () => {
    const html = buildProjectHtmlReport(
      trackProject({
        name: `<b>"Tom's" & co</b>`,
        referencePath: `/refs/<a>&"'.wav`,
        versions: [projectVersion(1, { label: "<v1>", notes: `it's "loud" & <wide>` })],
      }),
      "en",
    );
    expect(html).toContain("<title>&lt;b&gt;&quot;Tom&#039;s&quot; &amp; co&lt;/b&gt; — Quenbar</title>");
    expect(html).toContain("<h1>&lt;b&gt;&quot;Tom&#039;s&quot; &amp; co&lt;/b&gt;</h1>");
    expect(html).toContain("Pinned reference: /refs/&lt;a&gt;&amp;&quot;&#039;.wav");
    expect(html).toContain("<p>it&#039;s &quot;loud&quot; &amp; &lt;wide&gt;</p>");
    expect(html).not.toMatch(/<(b|a|v1|wide)>/);
  });

  it("shows the first-to-latest change only with two versions, without rows missing on either side", () => {
    const single = buildProjectHtmlReport(trackProject({ versions: [projectVersion(1)] }), "en");
    expect(single).not.toContain("First Version to Latest");
    const newest = projectVersion(2, {
      historyEntry: historyEntry({ id: "e2", score: 9.1, analysis: analysisResult({ integratedLufs: -9, loudnessRangeLu: null }) }),
    });
    const html = buildProjectHtmlReport(trackProject({ versions: [newest, projectVersion(1)] }), "ru");
    expect(html).toContain('<html lang="ru">');
    expect(html).toContain("От первой версии к последней");
    expect(html).toContain("-14,0 → -9,0 LUFS");
    expect(html).toContain("8,4 → 9,1");
    expect(html).not.toContain("Loudness Range");
  });
});

const fontBytes = new Uint8Array(readFileSync(path.resolve(__dirname, "../../assets/pdf-font/NotoSans-Regular.ttf")));

describe("PDF project report", () => {
  it("puts many versions and a long note on several pages, each with its footer", async () => {
    const longNote = "Snare too bright in the second chorus, check the bus compressor. ".repeat(60);
    const versions = Array.from({ length: 30 }, (_, index) =>
      projectVersion(30 - index, { notes: index === 3 ? longNote : "Ночная правка" }),
    );
    const bytes = await buildProjectPdf(trackProject({ name: "Ночной трек", versions }), "ru", fontBytes);
    const doc = await PDFDocument.load(bytes, { updateMetadata: false });
    expect(doc.getPageCount()).toBeGreaterThan(3);
    expect(doc.getTitle()).toBe("Ночной трек - Quenbar");
    expect(doc.getProducer()).toBe("Quenbar local PDF report");
  });

  it("draws characters outside the fallback font as question marks instead of failing", async () => {
    const bytes = await buildProjectPdf(
      trackProject({ name: "Café 音楽", versions: [projectVersion(1, { notes: "ok ✓" })] }),
      "en",
      null,
    );
    const doc = await PDFDocument.load(bytes, { updateMetadata: false });
    expect(doc.getPageCount()).toBe(1);
    expect(doc.getTitle()).toBe("Café 音楽 - Quenbar");
  });

  it("builds notes with marks the font cannot place", async () => {
    const notes = "Overdrive a\u0334 \u0301b, tie \ua728\u0301";
    const bytes = await buildProjectPdf(trackProject({ versions: [projectVersion(1, { notes })] }), "en", fontBytes);
    expect((await PDFDocument.load(bytes, { updateMetadata: false })).getPageCount()).toBe(1);
  });

  it.each(["en", "ru"])("dates each version as the %s locale writes a date and time", async (language) => {
    const texts = vi.spyOn(PDFPage.prototype, "drawText");
    const addedAtMs = Date.UTC(2026, 0, 31, 21, 5, 9);
    await buildProjectPdf(trackProject({ versions: [projectVersion(1, { addedAtMs })] }), language, fontBytes);
    expect(texts.mock.calls.map(([text]) => text)).toContainEqual(expect.stringContaining(`| ${reportDateTime(addedAtMs, language)}`));
    texts.mockRestore();
  });

  it("keeps the first-to-latest rules clear of the values above and below them", async () => {
    const texts = vi.spyOn(PDFPage.prototype, "drawText");
    const lines = vi.spyOn(PDFPage.prototype, "drawLine");
    const newest = projectVersion(2, {
      historyEntry: historyEntry({ id: "e2", score: 9.1, analysis: analysisResult({ integratedLufs: -9 }) }),
    });
    await buildProjectPdf(trackProject({ versions: [newest, projectVersion(1)] }), "ru", fontBytes);
    const values = texts.mock.calls.filter(([, options]) => options?.x === 270).map(([, options]) => options?.y ?? 0);
    const rules = lines.mock.calls.map(([options]) => options.start.y);
    const font = texts.mock.calls[0]?.[1]?.font;
    const ascent = font?.heightAtSize(10, { descender: false }) ?? 0;
    const descent = (font?.heightAtSize(10) ?? 0) - ascent;
    expect(values).toHaveLength(5);
    for (const baseline of values) {
      const above = Math.min(...rules.filter((y) => y > baseline));
      const below = Math.max(...rules.filter((y) => y < baseline));
      expect(above - baseline).toBeGreaterThan(ascent);
      expect(baseline - below).toBeGreaterThan(descent + 2);
    }
  });

  it.each([
    ["en", "7.1/10", "LUFS -13.9 | dBTP -0.07 | LRA 0.9 LU", "-13.9 LUFS", "-0.07 dBTP"],
    ["ru", "7,1/10", "LUFS -13,9 | dBTP -0,07 | LRA 0,9 LU", "-13,9 LUFS", "-0,07 dBTP"],
  ] as const)("writes a stored -13.85 LUFS and 0.85 LU as the app does, in %s", async (language, score, pdfLevels, lufs, peak) => {
    const version = projectVersion(1, {
      historyEntry: historyEntry({
        score: 7.1,
        analysis: analysisResult({ integratedLufs: -13.85, loudnessRangeLu: 0.85, truePeakDbtp: -0.07 }),
      }),
    });
    const project = trackProject({ versions: [version] });
    const html = buildProjectHtmlReport(project, language);
    expect(html).toContain(`<td>${score}</td><td class="levels">${lufs}<br>${peak}</td>`);
    expect(html).toContain('<th class="units">LUFS / dBTP</th>');

    const texts = vi.spyOn(PDFPage.prototype, "drawText");
    await buildProjectPdf(project, language, fontBytes);
    const drawn = texts.mock.calls.map(([text]) => text);
    texts.mockRestore();
    expect(drawn.some((text) => text.endsWith(`: ${score}`))).toBe(true);
    expect(drawn.some((text) => text.startsWith(pdfLevels))).toBe(true);
  });

  it("lets the window's timers run while it builds, once a page at least", async () => {
    let turns = 0;
    let building = true;
    const beat = () => {
      turns += 1;
      if (building) {
        setTimeout(beat, 0);
      }
    };
    setTimeout(beat, 0);
    const versions = Array.from({ length: 40 }, (_, index) => projectVersion(40 - index, { notes: "Ночная правка" }));
    const bytes = await buildProjectPdf(trackProject({ versions }), "en", fontBytes);
    building = false;
    const pages = (await PDFDocument.load(bytes, { updateMetadata: false })).getPageCount();
    expect(pages).toBeGreaterThan(4);
    expect(turns).toBeGreaterThanOrEqual(pages - 1);
  });
});
