// The project progress report as an A4 PDF. Loaded on demand: only the PDF export imports it.
import { formatNumber, unitSuffix } from "../../i18n/format";
import { PDFDocument, StandardFonts, rgb, type PDFFont, type PDFPage, type RGB } from "pdf-lib";
import { formattingLocale } from "../../i18n/locale";
import { translate, type CatalogKey, type TranslationValues } from "../../i18n/translate";
import { comparisonMetricKey } from "../assessment/resultComparisons";
import { projectTargetLabel } from "./projectFormat";
import { REPORT_FONT_FEATURES, wordwiseFontkit } from "./pdfFont";
import { TextWidths, wrapText } from "./pdfTextWrap";
import { projectChange } from "./projectReportContent";
import type { TrackProject, TrackProjectVersion } from "../../records/projects";

const PAGE_WIDTH = 595.28;
const PAGE_HEIGHT = 841.89;
const MARGIN = 48;
const CONTENT_WIDTH = PAGE_WIDTH - 2 * MARGIN;
const RIGHT = MARGIN + CONTENT_WIDTH;
const TOP_LINE = PAGE_HEIGHT - 58;
const BOTTOM = 54;

const INK = rgb(0.09, 0.11, 0.1);
const MUTED = rgb(0.35, 0.4, 0.37);
const ACCENT = rgb(0.18, 0.45, 0.34);
const RULE = rgb(0.79, 0.83, 0.8);
// The most work between two pauses on a slow or busy machine, where a page takes longer.
const LONGEST_SLICE_MS = 50;

class PageWriter {
  private page: PDFPage | null = null;
  private y = TOP_LINE;
  private readonly characters: ReadonlySet<number>;
  // In font units (the width at size 1000): whole numbers, so sums of them are exact.
  private readonly widths: TextWidths;
  private pagesAtLastPause = 0;
  private lastPauseMs = performance.now();

  constructor(
    private readonly doc: PDFDocument,
    private readonly font: PDFFont,
    private readonly unicode: boolean,
    private readonly locale: string,
  ) {
    this.characters = new Set(font.getCharacterSet());
    this.widths = new TextWidths((text) => font.widthOfTextAtSize(text, 1000));
  }

  newPage(): void {
    this.page = this.doc.addPage([PAGE_WIDTH, PAGE_HEIGHT]);
    this.y = TOP_LINE;
    this.page.drawText("Quenbar", { x: MARGIN, y: PAGE_HEIGHT - 34, size: 9, font: this.font, color: ACCENT });
    this.line(PAGE_HEIGHT - 42, 0.6);
  }

  makeRoom(height: number): PDFPage {
    if (this.page === null || this.y - height < BOTTOM) {
      this.newPage();
    }
    return this.page as PDFPage;
  }

  gap(height: number): void {
    this.makeRoom(height);
    this.y -= height;
  }

  label(text: string): void {
    this.paragraph(text.toLocaleUpperCase(this.locale), 8, ACCENT, 11);
    this.gap(18);
  }

  heading(text: string, size: number, lineHeight: number): void {
    this.paragraph(text, size, INK, lineHeight);
  }

  paragraph(text: string, size: number, color: RGB, lineHeight: number, width = CONTENT_WIDTH): void {
    const lines = wrapText(this.normalize(text), this.widths, width, size / 1000);
    for (const line of lines) {
      const page = this.makeRoom(lineHeight);
      page.drawText(line === "" ? " " : line, { x: MARGIN, y: this.y, size, font: this.font, color });
      this.y -= lineHeight;
    }
  }

  rule(): void {
    this.makeRoom(2);
    this.line(this.y, 0.6);
    this.y -= 2;
  }

  metricRow(label: string, value: string): void {
    const page = this.makeRoom(28);
    page.drawText(this.normalize(label), { x: MARGIN, y: this.y, size: 9, font: this.font, color: MUTED, maxWidth: 210 });
    page.drawText(this.normalize(value), {
      x: 270,
      y: this.y,
      size: 10,
      font: this.font,
      color: INK,
      maxWidth: RIGHT - 270,
    });
    // The rule sits close under its own row and clear of the next row's capitals.
    this.y -= 8;
    this.rule();
    this.y -= 14;
  }

  /**
   * Lets the window repaint and take input once a page has been filled since the last pause, or
   * sooner when the work since then has taken long.
   */
  async pause(always = false): Promise<void> {
    const pages = this.doc.getPageCount();
    if (always || pages !== this.pagesAtLastPause || performance.now() - this.lastPauseMs > LONGEST_SLICE_MS) {
      await new Promise<void>((resolve) => setTimeout(resolve, 0));
      this.pagesAtLastPause = pages;
      this.lastPauseMs = performance.now();
    }
  }

  footers(pageWord: string): void {
    const pages = this.doc.getPages();
    pages.forEach((page, index) => {
      page.drawLine({ start: { x: MARGIN, y: 38 }, end: { x: RIGHT, y: 38 }, thickness: 0.5, color: RULE });
      const text = this.normalize(`${pageWord} ${index + 1} / ${pages.length}`);
      const width = this.font.widthOfTextAtSize(text, 8);
      page.drawText(text, { x: RIGHT - width, y: 24, size: 8, font: this.font, color: MUTED });
    });
  }

  /** Characters the font cannot draw become "?" instead of failing the export. */
  normalize(text: string): string {
    const source = this.unicode ? text : text.normalize("NFKD");
    let out = "";
    for (const character of source) {
      const code = character.codePointAt(0) ?? 0;
      out += character === "\n" || character === "\r" || this.characters.has(code) ? character : "?";
    }
    return out;
  }

  private line(y: number, thickness: number): void {
    this.page?.drawLine({ start: { x: MARGIN, y }, end: { x: RIGHT, y }, thickness, color: RULE });
  }
}

/**
 * The locale's default date and time, as `toLocaleString` writes them, from one formatter for the
 * whole report: the engine sets up a new one on every `toLocaleString` call.
 */
const dateTimeFormat = (locale: string) =>
  new Intl.DateTimeFormat(locale, {
    year: "numeric",
    month: "numeric",
    day: "numeric",
    hour: "numeric",
    minute: "numeric",
    second: "numeric",
  });


export async function buildProjectPdf(
  project: TrackProject,
  language: string,
  fontBytes: Uint8Array | null,
): Promise<Uint8Array> {
  const t = (key: CatalogKey, values?: TranslationValues) => translate(language, key, values);
  const locale = formattingLocale(language);
  const doc = await PDFDocument.create();
  let font: PDFFont;
  if (fontBytes) {
    doc.registerFontkit(wordwiseFontkit);
    font = await doc.embedFont(fontBytes, { subset: true, features: REPORT_FONT_FEATURES });
  } else {
    font = await doc.embedFont(StandardFonts.Helvetica);
  }
  doc.setTitle(`${project.name} - Quenbar`);
  doc.setAuthor("Quenbar");
  doc.setCreator("Quenbar");
  doc.setProducer("Quenbar local PDF report");
  doc.setSubject(t("projects.reportTitle"));
  doc.setKeywords(["Quenbar", "audio", "track project", "local report"]);
  doc.setLanguage(locale);
  doc.setCreationDate(new Date());

  const w = new PageWriter(doc, font, fontBytes !== null, locale);
  // The report font has no arrow glyph.
  const arrow = " -> ";
  const number = (value: number | null, decimals: number) => formatNumber(language, value, { decimals, grouping: false });
  // Reading the font is a step of its own on a first build.
  await w.pause(true);
  w.newPage();
  w.label(t("projects.reportTitle"));
  w.heading(project.name, 26, 31);
  w.paragraph(t("projects.versionCount", { count: project.versions.length }), 10, MUTED, 14);
  if (project.referencePath) {
    w.paragraph(`${t("projects.reference")}: ${project.referencePath}`, 9, MUTED, 13);
  }
  w.gap(16);
  w.rule();
  w.gap(20);
  w.heading(t("projects.versions"), 17, 22);
  if (project.versions.length === 0) {
    w.paragraph(t("projects.noVersions"), 10, MUTED, 15);
  }
  await w.pause();
  const dates = dateTimeFormat(locale);
  for (const version of project.versions) {
    versionBlock(w, version, language, dates, t);
    await w.pause();
  }
  const change = projectChange(project);
  if (change && change.rows.length > 0) {
    w.makeRoom(150);
    w.gap(10);
    w.heading(t("projects.firstToLatest"), 17, 22);
    w.paragraph(`${change.oldest.label}${arrow}${change.newest.label}`, 9, MUTED, 13);
    w.gap(6);
    for (const row of change.rows) {
      w.metricRow(
        t(comparisonMetricKey(row.id)),
        `${number(row.previous, row.decimals)}${arrow}${number(row.current, row.decimals)}${unitSuffix(language, row.unit)}`,
      );
    }
  }
  w.gap(20);
  w.rule();
  w.gap(12);
  w.paragraph(t("projects.reportPrivate"), 8.5, MUTED, 12);
  w.footers(t("projects.pdfPage"));
  await w.pause(true);
  // Embedding the font subset is one long step of its own; the writer then pauses every few objects.
  await doc.flush();
  await w.pause(true);
  return doc.save({ useObjectStreams: true, objectsPerTick: 5 });
}

function versionBlock(
  w: PageWriter,
  version: TrackProjectVersion,
  language: string,
  dates: Intl.DateTimeFormat,
  t: (key: CatalogKey, values?: TranslationValues) => string,
): void {
  const entry = version.historyEntry;
  const analysis = entry.analysis;
  const fixed = (value: number | null, decimals: number) => formatNumber(language, value, { decimals, grouping: false });
  w.makeRoom(104);
  w.rule();
  w.gap(12);
  w.heading(version.label, 13, 18);
  w.paragraph(`${entry.fileName} | ${dates.format(version.addedAtMs)}`, 8.5, MUTED, 12);
  w.paragraph(
    `${projectTargetLabel(language, entry.targetId)} | ${t("analyzer.score")}: ${fixed(entry.score, 1)}/10`,
    9.5,
    INK,
    14,
  );
  w.paragraph(
    `LUFS ${fixed(analysis.integratedLufs, 1)} | dBTP ${fixed(analysis.truePeakDbtp, 2)} | LRA ${fixed(analysis.loudnessRangeLu, 1)} LU | ${t("analyzer.stereoCorrelation")} ${fixed(analysis.stereoCorrelation, 2)}`,
    8.5,
    MUTED,
    12,
  );
  if (version.notes !== "") {
    w.gap(4);
    w.paragraph(`${t("projects.notes")}: ${version.notes}`, 9, INK, 13);
  }
  w.gap(12);
}
