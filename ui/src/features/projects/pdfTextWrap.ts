// Line wrapping for the PDF report. Measuring text shapes it with the font, which is what costs:
// each word is measured once per document and a line's width is summed from its words.

/**
 * Widths of texts, each measured once. A width joined from parts adds, where two parts meet, what
 * the font puts between those two characters (a kerning pair), so a sum equals the width of the
 * whole text for fonts whose widths depend on neighbouring characters only.
 */
export class TextWidths {
  private readonly cache = new Map<string, number>();

  constructor(private readonly measure: (text: string) => number) {}

  of(text: string): number {
    let width = this.cache.get(text);
    if (width === undefined) {
      width = this.measure(text);
      this.cache.set(text, width);
    }
    return width;
  }

  /** The width of `left + right` less the widths of the two, for single characters. */
  join(left: string, right: string): number {
    return this.of(left + right) - this.of(left) - this.of(right);
  }
}

const lastCharacter = (text: string) => {
  const code = text.codePointAt(text.length - 2);
  return code !== undefined && code > 0xffff ? text.slice(-2) : text.slice(-1);
};

const firstCharacter = (text: string) => String.fromCodePoint(text.codePointAt(0) ?? 0);

/**
 * Splits at line feeds and white space; a word wider than the line is cut character by character.
 * A line fits when its width times `scale` is at most `maxWidth`: with widths in whole font units
 * and `scale` the size over 1000, that is the very number the PDF library computes for the line.
 */
export function wrapText(text: string, widths: TextWidths, maxWidth: number, scale = 1): string[] {
  const fits = (width: number) => width * scale <= maxWidth;
  const space = widths.of(" ");
  const lines: string[] = [];
  for (const rawLine of text.replace(/\r\n/g, "\n").split("\n")) {
    const words = rawLine.trim().split(/\s+/).filter((word) => word !== "");
    if (words.length === 0) {
      lines.push("");
      continue;
    }
    let current = "";
    let currentWidth = 0;
    for (const word of words) {
      const wordWidth = widths.of(word);
      if (current !== "") {
        const joined =
          currentWidth +
          space +
          wordWidth +
          widths.join(lastCharacter(current), " ") +
          widths.join(" ", firstCharacter(word));
        if (fits(joined)) {
          current = `${current} ${word}`;
          currentWidth = joined;
          continue;
        }
        lines.push(current);
        current = "";
      }
      if (fits(wordWidth)) {
        current = word;
        currentWidth = wordWidth;
        continue;
      }
      let piece = "";
      let pieceWidth = 0;
      let previous = "";
      for (const character of Array.from(word)) {
        const characterWidth = widths.of(character);
        const longer = piece === "" ? characterWidth : pieceWidth + characterWidth + widths.join(previous, character);
        if (piece !== "" && !fits(longer)) {
          lines.push(piece);
          piece = character;
          pieceWidth = characterWidth;
        } else {
          piece += character;
          pieceWidth = longer;
        }
        previous = character;
      }
      current = piece;
      currentWidth = pieceWidth;
    }
    if (current !== "") {
      lines.push(current);
    }
  }
  return lines;
}
