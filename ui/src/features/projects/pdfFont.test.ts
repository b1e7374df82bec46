import { readFileSync } from "node:fs";
import path from "node:path";
import fontkit from "@pdf-lib/fontkit";
import { describe, expect, it } from "vitest";
import { REPORT_FONT_FEATURES, wordwiseFontkit } from "./pdfFont";

const fontBytes = new Uint8Array(readFileSync(path.resolve(__dirname, "../../assets/pdf-font/NotoSans-Regular.ttf")));

describe("word-by-word layout of the report font", () => {
  // One font for all cases, so words shaped for an earlier text are reused by later ones.
  const wordwise = wordwiseFontkit.create(fontBytes);
  const plain = fontkit.create(fontBytes);

  it.each([
    ["English note", "Vocal up 0.5 dB in the second verse, de-esser a touch softer (1/8 dotted)."],
    ["Russian note", "Бас в припеве гудит около 80 Гц: срезал 2 дБ, «мягче» — фазу проверил."],
    ["Latin first, then Cyrillic", "Mix v5 | Бас -14.0 LUFS"],
    ["Cyrillic first, then Latin", "Мастер 10 | club mix v10 final"],
    ["a word shaped before in another script", "Бас mix Бас"],
    ["no letters", "12 / 14 -- 0.25"],
    ["spaces at the ends and doubled", "  fi  ffl office  "],
    ["Greek and Latin", "λ phase ω check"],
    ["fraction slash", "1⁄2 and 3⁄4 bar"],
    ["combining marks after spaces", "e\u0301 \u0301x caf\u0065\u0301 na\u0308ive"],
    ["a variation selector after a space", "x \ufe00"],
    ["joiners", "a\u200d b \u200cc"],
    ["characters the font lacks", "ok ✓ 音楽 end"],
    ["one word", "night-drive-mix-v12.wav"],
  ])("%s: the same glyphs as shaping the whole text", (_, text) => {
    const glyphs = wordwise.layout(text, REPORT_FONT_FEATURES).glyphs.map((glyph) => glyph.id);
    expect(glyphs).toEqual(plain.layout(text).glyphs.map((glyph) => glyph.id));
  });

  it("gives every character of the font, alone and beside the letters its ligatures start from, its shaped glyphs", () => {
    const ids = (run: { glyphs: { id: number }[] }) => run.glyphs.map((glyph) => glyph.id).join();
    const differing = plain.characterSet
      .map((code) => String.fromCodePoint(code))
      .flatMap((character) => [character, `x${character}`, `f${character}`, `${character}i`, `${character}l`])
      .filter((text) => ids(wordwise.layout(text, REPORT_FONT_FEATURES)) !== ids(plain.layout(text, REPORT_FONT_FEATURES)));
    expect(differing).toEqual([]);
  });
});
