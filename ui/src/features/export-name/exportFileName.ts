// A clean export file name, safe on macOS and Windows, built from the track's details.

const NAME_PART_LIMIT = 80;
const STEM_LIMIT = 180;
const DEFAULT_EXTENSION = "wav";
const FALLBACK_STEM = "Untitled";

// The double quote, < > : / \ | ? * and the control characters U+0000-U+001F and U+007F.
const UNSAFE_CHARACTERS = /["<>:/\\|?*\u0000-\u001f\u007f]/gu;
const RESERVED_DEVICE_NAME = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\..*)?$/iu;

function trimTrailingDotsAndSpaces(text: string): string {
  return text.replace(/[. ]+$/u, "");
}

function firstCodePoints(text: string, count: number): string {
  return Array.from(text).slice(0, count).join("");
}

export function sanitizeNamePart(text: string, fallback = ""): string {
  const cleaned = trimTrailingDotsAndSpaces(
    text.normalize("NFC").replace(UNSAFE_CHARACTERS, " ").replace(/\s+/gu, " ").trim(),
  );
  const limited = firstCodePoints(cleaned, NAME_PART_LIMIT);
  if (limited === "") {
    return fallback;
  }
  return RESERVED_DEVICE_NAME.test(limited) ? `_${limited}` : limited;
}

export function normalizeExportExtension(text: string): string {
  const extension = text.trim().replace(/^\.+/u, "").toLowerCase();
  return /^[a-z0-9]{1,10}$/u.test(extension) ? extension : DEFAULT_EXTENSION;
}

export function formatBpmPart(bpm: number | null | undefined): string {
  if (bpm === null || bpm === undefined || !Number.isFinite(bpm) || bpm < 20 || bpm > 400) {
    return "";
  }
  return `${Math.round(bpm)} BPM`;
}

export interface ExportNameParts {
  artist: string;
  title: string;
  version: string;
  bpm: number | null;
  extension: string;
  fallbackStem: string;
}

export function buildExportFileName({ artist, title, version, bpm, extension, fallbackStem }: ExportNameParts): string {
  const fallback = sanitizeNamePart(fallbackStem, FALLBACK_STEM);
  const parts = [sanitizeNamePart(artist), sanitizeNamePart(title), sanitizeNamePart(version), formatBpmPart(bpm)];
  const joined = parts.filter((part) => part !== "").join(" - ");
  const stem = trimTrailingDotsAndSpaces(firstCodePoints(joined === "" ? fallback : joined, STEM_LIMIT));
  return `${stem === "" ? fallback : stem}.${normalizeExportExtension(extension)}`;
}

export function fileNameOfPath(path: string): string {
  const pieces = path.split(/[/\\]/u).filter((piece) => piece !== "");
  return pieces.at(-1) ?? path;
}

export function stemOfPath(path: string): string {
  const name = fileNameOfPath(path);
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

export function extensionOfPath(path: string): string | null {
  const name = fileNameOfPath(path);
  const dot = name.lastIndexOf(".");
  if (dot <= 0 || dot === name.length - 1) {
    return null;
  }
  return normalizeExportExtension(name.slice(dot + 1));
}

/** The BPM field's text: blank or a finite number from 20 to 400. */
export function parseBpmText(text: string): { valid: boolean; bpm: number | null } {
  if (text.trim() === "") {
    return { valid: true, bpm: null };
  }
  const bpm = Number(text);
  return Number.isFinite(bpm) && bpm >= 20 && bpm <= 400 ? { valid: true, bpm } : { valid: false, bpm: null };
}
