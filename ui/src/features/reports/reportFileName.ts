// Names proposed by the report save dialogs, and the stand-in path of an entry imported without one.

const FINAL_EXTENSION = /\.[^.]+$/;
const NOT_NAME_CHARACTERS = /[^A-Za-z0-9а-яА-ЯёЁ_-]+/g;
const MAX_NAME_LENGTH = 80;

/** "Мой трек (финал).wav" gives "Мой-трек-финал-quenbar-report.json". */
export function defaultReportFileName(fileName: string, extension: string): string {
  const stem = fileName
    .replace(FINAL_EXTENSION, "")
    .replace(NOT_NAME_CHARACTERS, "-")
    .replace(/^-+|-+$/g, "");
  const kept = Array.from(stem).slice(0, MAX_NAME_LENGTH).join("") || "track";
  return `${kept}-quenbar-report.${extension}`;
}

/** Lone surrogates become U+FFFD so that encodeURIComponent never throws on a hand-made name. */
export function withWellFormedSurrogates(text: string): string {
  return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, "\uFFFD");
}

const PLACEHOLDER_PREFIX = "quenbar-report://";
const PLACEHOLDER_NAME_UNITS = 200;

/** The first `limit` UTF-16 units of the text, leaving out a pair that would be cut in half. */
function leadingUnits(text: string, limit: number): string {
  if (text.length <= limit) {
    return text;
  }
  const last = text.charCodeAt(limit - 1);
  const cutsPair = last >= 0xd800 && last <= 0xdbff;
  return text.slice(0, cutsPair ? limit - 1 : limit);
}

/** A path no file has, so the history marks the imported check as missing. */
export function withheldReportPath(entry: { fileName: string }): string {
  const encoded = encodeURIComponent(withWellFormedSurrogates(leadingUnits(entry.fileName, PLACEHOLDER_NAME_UNITS)));
  return `${PLACEHOLDER_PREFIX}${encoded === "" ? "imported-track" : encoded}`;
}
