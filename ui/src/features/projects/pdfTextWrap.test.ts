import { readFileSync } from "node:fs";
import path from "node:path";
import fontkit from "@pdf-lib/fontkit";
import { PDFDocument, StandardFonts, type PDFFont } from "pdf-lib";
import { beforeAll, describe, expect, it } from "vitest";
import { TextWidths, wrapText } from "./pdfTextWrap";

/** Wrapping that measures the whole growing line after every word: the reference to match. */
function wrapByWholeLines(text: string, measure: (text: string) => number, maxWidth: number): string[] {
  const lines: string[] = [];
  for (const rawLine of text.replace(/\r\n/g, "\n").split("\n")) {
    const words = rawLine.trim().split(/\s+/).filter((word) => word !== "");
    if (words.length === 0) {
      lines.push("");
      continue;
    }
    let current = "";
    for (const word of words) {
      const candidate = current === "" ? word : `${current} ${word}`;
      if (measure(candidate) <= maxWidth) {
        current = candidate;
        continue;
      }
      if (current !== "") {
        lines.push(current);
        current = "";
      }
      if (measure(word) <= maxWidth) {
        current = word;
        continue;
      }
      let piece = "";
      for (const character of Array.from(word)) {
        if (piece !== "" && measure(piece + character) > maxWidth) {
          lines.push(piece);
          piece = "";
        }
        piece += character;
      }
      current = piece;
    }
    if (current !== "") {
      lines.push(current);
    }
  }
  return lines;
}

describe("wrapping", () => {
  const byLength = () => new TextWidths((text) => text.length * 10);

  it.each([
    ["one two three", 70, ["one two", "three"]],
    ["one two three", 69, ["one", "two", "three"]],
    ["abcdefghijkl xy", 50, ["abcde", "fghij", "kl xy"]],
    ["a\r\n\n  b  ", 50, ["a", "", "b"]],
    ["", 50, [""]],
    ["ab", 5, ["a", "b"]],
  ])("%j in %d", (text, maxWidth, lines) => {
    expect(wrapText(text, byLength(), maxWidth)).toEqual(lines);
  });

  it("measures each distinct word once", () => {
    const measured: string[] = [];
    const widths = new TextWidths((text) => {
      measured.push(text);
      return text.length * 10;
    });
    wrapText("la la la la la la", widths, 80);
    wrapText("la la", widths, 80);
    expect(measured.filter((text) => text === "la")).toEqual(["la"]);
    expect(measured.every((text) => text.length <= 2)).toBe(true);
  });
});

const TEXTS = [
  "Vocal up 0.5 dB in the second verse, de-esser a touch softer. AWAY To Yo. Vo, LT",
  "Reference: /home/producer/Music/Projects/NightDrive/Bounces/night_drive_club_master_v3_final_48k_24bit.wav ok",
  "one  two\tthree\r\nfour\n\n   \nfive",
  "",
];
const CYRILLIC = [
  "Бас в припеве гудит около 80 Гц: срезал 2 дБ, компрессор на шине мягче — атака медленнее.",
  "ОченьДлинноеСловоБезПробеловКотороеНикакНеПомещаетсяВОднуСтрокуОтчёта ёж",
];

/** Line widths at which the text just fits: every run of its first words, every start of its longest word. */
function exactFits(text: string, measure: (text: string) => number): number[] {
  const words = (text.split("\n")[0] ?? "").trim().split(/\s+/).filter((word) => word !== "");
  const longest = words.reduce((a, b) => (b.length > a.length ? b : a), "");
  return [
    ...words.map((_, index) => measure(words.slice(0, index + 1).join(" "))),
    ...Array.from({ length: Math.min(longest.length, 30) }, (_, index) => measure(longest.slice(0, index + 1))),
  ];
}

describe("wrapping with the report's fonts gives the lines whole-line measuring gives", () => {
  const fonts = new Map<string, PDFFont>();

  beforeAll(async () => {
    const doc = await PDFDocument.create();
    doc.registerFontkit(fontkit);
    const bytes = readFileSync(path.resolve(__dirname, "../../assets/pdf-font/NotoSans-Regular.ttf"));
    fonts.set("noto", await doc.embedFont(new Uint8Array(bytes), { subset: true }));
    // Helvetica's widths carry kerning pairs, some of them with the space.
    fonts.set("helvetica", await doc.embedFont(StandardFonts.Helvetica));
  });

  it.each([
    ["noto", [...TEXTS, ...CYRILLIC]],
    ["helvetica", TEXTS],
  ])("%s", (name, texts) => {
    const font = fonts.get(name) as PDFFont;
    const widths = new TextWidths((text) => font.widthOfTextAtSize(text, 1000));
    for (const size of [8.5, 9, 26]) {
      const measure = (text: string) => font.widthOfTextAtSize(text, size);
      for (const text of texts) {
        for (const maxWidth of [499.28, 210, 61, 0.5, ...exactFits(text, measure)]) {
          const expected = wrapByWholeLines(text, measure, maxWidth);
          expect(wrapText(text, widths, maxWidth, size / 1000), `${name} ${size} ${maxWidth} ${text}`).toEqual(expected);
        }
      }
    }
  });
});
