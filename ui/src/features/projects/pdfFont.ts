// The report font for pdf-lib, laid out a word at a time. Shaping text through fontkit is nearly
// all the cost of a report, and the same words come back on line after line and in the widths the
// wrapping asks for, so each word is shaped once per document and a line is joined from its words.
import fontkit, { type Font, type Glyph, type GlyphRun, type TypeFeatures } from "@pdf-lib/fontkit";
import type { PDFDocument } from "pdf-lib";
import { SubstitutionTriggers } from "./pdfSubstitutionTriggers";

/**
 * pdf-lib draws each glyph at its own advance width and never reads the positions that kerning and
 * mark placement compute, so those features are left out of shaping: the glyphs stay the same, and
 * marks fontkit cannot place no longer fail the report.
 */
export const REPORT_FONT_FEATURES: TypeFeatures = { kern: false, mark: false, mkmk: false };

type Layout = (text: string, features?: TypeFeatures) => GlyphRun;

// Marks and format characters act on their neighbours, and fractions are shaped around their slash:
// words holding any of them are shaped.
const SHAPED_WITH_NEIGHBOURS = /[\p{M}\p{Cf}\u2044]/u;

/**
 * Shapes a text a word at a time, each word once. The bundled font substitutes glyphs within a
 * word only, whatever the script of the words around it and marks or joiners next to a space
 * included, so the glyphs are those of the whole text. A word that no substitution of the font
 * can act on is not shaped at all: its characters' glyphs are its shaped glyphs.
 */
export class WordwiseLayout {
  private readonly words = new Map<string, Glyph[]>();
  private readonly layoutWhole: Layout;
  private readonly triggers: SubstitutionTriggers | null;

  constructor(private readonly font: Font) {
    this.layoutWhole = (font.layout as Layout).bind(font);
    this.triggers = SubstitutionTriggers.of(font);
  }

  layout(text: string, features?: TypeFeatures): GlyphRun {
    const space = this.glyphs(" ", features);
    const glyphs: Glyph[] = [];
    text.split(" ").forEach((word, index) => {
      if (index > 0) {
        glyphs.push(...space);
      }
      if (word !== "") {
        glyphs.push(...this.glyphs(word, features));
      }
    });
    // pdf-lib reads the glyphs only.
    return { glyphs } as GlyphRun;
  }

  private glyphs(word: string, features?: TypeFeatures): Glyph[] {
    let glyphs = this.words.get(word);
    if (glyphs === undefined) {
      glyphs = this.unshaped(word) ?? this.layoutWhole(word, features).glyphs;
      this.words.set(word, glyphs);
    }
    return glyphs;
  }

  /** The glyphs of the word's characters when shaping would not change them. */
  private unshaped(word: string): Glyph[] | null {
    if (this.triggers === null || SHAPED_WITH_NEIGHBOURS.test(word)) {
      return null;
    }
    const glyphs = this.font.glyphsForString(word);
    const ids = glyphs.map((glyph) => glyph.id);
    // Characters the font lacks may belong to scripts with shaping rules of their own.
    return ids.includes(0) || this.triggers.touches(ids) ? null : glyphs;
  }
}

type PdfFontkit = Parameters<PDFDocument["registerFontkit"]>[0];

/** fontkit for `registerFontkit`: each font it opens lays text out word by word. */
export const wordwiseFontkit: PdfFontkit = {
  create(bytes: Uint8Array, postscriptName?: string) {
    const font: Font = fontkit.create(bytes, postscriptName);
    const words = new WordwiseLayout(font);
    font.layout = (text, features) => words.layout(text, features as TypeFeatures | undefined);
    return font as unknown as ReturnType<PdfFontkit["create"]>;
  },
};
