// Numbers, units and dates as each interface language writes them. Every view formats through
// here, so one screen never mixes "29,2" with "-15.84", or "dB" with "дБ".
import { formattingLocale, supportedLanguage } from "./locale";

export type FormatLanguage = "en" | "ru";

/** What a view shows for a value it does not have. */
export const MISSING = "--";

export type Unit =
  | "dB"
  | "dBFS"
  | "dBTP"
  | "LUFS"
  | "LU"
  | "Hz"
  | "kHz"
  | "bit"
  | "s"
  | "ms"
  | "B"
  | "KB"
  | "MB"
  | "BPM";

// Loudness and peak units stay as the meters print them; plain units are translated.
const UNIT_TEXT: Record<FormatLanguage, Record<Unit, string>> = {
  en: {
    dB: "dB",
    dBFS: "dBFS",
    dBTP: "dBTP",
    LUFS: "LUFS",
    LU: "LU",
    Hz: "Hz",
    kHz: "kHz",
    bit: "bit",
    s: "s",
    ms: "ms",
    B: "B",
    KB: "KB",
    MB: "MB",
    BPM: "BPM",
  },
  ru: {
    dB: "дБ",
    dBFS: "dBFS",
    dBTP: "dBTP",
    LUFS: "LUFS",
    LU: "LU",
    Hz: "Гц",
    kHz: "кГц",
    bit: "бит",
    s: "с",
    ms: "мс",
    B: "Б",
    KB: "КБ",
    MB: "МБ",
    BPM: "BPM",
  },
};

export interface NumberOptions {
  /** Exactly this many decimals (default 0). */
  decimals?: number;
  /** At most this many decimals instead of exactly `decimals`: 48 and 44.1 rather than 48.0. */
  maxDecimals?: number;
  /** "+" before values above zero, as deltas and gains are written. */
  signed?: boolean;
  /** Digit grouping (default on): 44,100 / 44 100. */
  grouping?: boolean;
}

const language = supportedLanguage;

function isNumber(value: number | null | undefined): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

/**
 * The value rounded to `decimals` places, halves away from zero, judged on its shortest decimal
 * text: -13.85 is stored as -13.8499999…, and rounding that double would give -13.8 here and
 * -13.9 there.
 */
export function roundHalfAway(value: number, decimals: number): number {
  if (!Number.isFinite(value)) {
    return value;
  }
  const match = /^(\d+)(?:\.(\d+))?$/.exec(String(Math.abs(value)));
  if (!match) {
    // Exponent forms: magnitudes far beyond or below any shown precision.
    return Number(value.toFixed(Math.min(decimals, 100)));
  }
  const fraction = match[2] ?? "";
  if (fraction.length <= decimals) {
    return value;
  }
  const digits = BigInt(`${match[1]}${fraction.slice(0, decimals)}`) + ((fraction[decimals] ?? "0") >= "5" ? 1n : 0n);
  const magnitude = Number(`${digits}e-${decimals}`);
  return value < 0 && magnitude !== 0 ? -magnitude : magnitude;
}

/** Fixed-point text with a point whatever the language ("-13.9"), rounded as every shown value is. */
export function fixedText(value: number, decimals: number): string {
  const text = roundHalfAway(value, decimals).toFixed(decimals);
  return /^-0(\.0*)?$/.test(text) ? text.slice(1) : text;
}

const formatters = new Map<string, Intl.NumberFormat>();

function numberFormat(locale: string, minimum: number, maximum: number, grouping: boolean) {
  const key = `${locale}|${minimum}|${maximum}|${grouping}`;
  let format = formatters.get(key);
  if (!format) {
    format = new Intl.NumberFormat(locale, {
      minimumFractionDigits: minimum,
      maximumFractionDigits: maximum,
      useGrouping: grouping,
    });
    formatters.set(key, format);
  }
  return format;
}

/** The unit as the language writes it. */
export function unitText(lang: string, unit: Unit): string {
  return UNIT_TEXT[language(lang)][unit];
}

/** A unit as it follows a number: " LUFS", " Гц"; nothing for a unitless value. */
export function unitSuffix(lang: string, unit: Unit | null): string {
  return unit === null ? "" : ` ${unitText(lang, unit)}`;
}

/** A number in the language's digits and decimal separator; "--" when missing. */
export function formatNumber(lang: string, value: number | null | undefined, options: NumberOptions = {}): string {
  if (!isNumber(value)) {
    return MISSING;
  }
  const decimals = options.decimals ?? 0;
  const maximum = options.maxDecimals ?? decimals;
  const minimum = options.maxDecimals === undefined ? decimals : 0;
  const locale = formattingLocale(language(lang));
  const text = numberFormat(locale, minimum, maximum, options.grouping ?? true).format(roundHalfAway(value, maximum));
  // "-0.0" is no reading anyone wants to see.
  const clean = /^-0([.,]0*)?$/.test(text) ? text.slice(1) : text;
  return options.signed && value > 0 && !/^0([.,]0*)?$/.test(clean) ? `+${clean}` : clean;
}

/** A number followed by a space and its unit: "-14.0 LUFS", "-14,0 LUFS", "+1,5 дБ"; "--" when missing. */
export function formatQuantity(
  lang: string,
  value: number | null | undefined,
  unit: Unit | null,
  options: NumberOptions = {},
): string {
  if (!isNumber(value)) {
    return MISSING;
  }
  const number = formatNumber(lang, value, options);
  return unit === null ? number : `${number} ${unitText(lang, unit)}`;
}

/** A sample rate in hertz with grouping: "44,100 Hz" / "44 100 Гц". */
export function formatSampleRateHz(lang: string, hertz: number | null | undefined): string {
  return formatQuantity(lang, hertz, "Hz");
}

/** A sample rate in kilohertz with at most one decimal: "48 kHz", "44,1 кГц". */
export function formatSampleRateKhz(lang: string, hertz: number | null | undefined): string {
  return isNumber(hertz) ? formatQuantity(lang, hertz / 1000, "kHz", { maxDecimals: 1 }) : MISSING;
}

/** A frequency: below 1 kHz in hertz, from 1 kHz in kilohertz, each with at most `maxDecimals`. */
export function formatFrequency(lang: string, hertz: number | null | undefined, maxDecimals = 1): string {
  if (!isNumber(hertz)) {
    return MISSING;
  }
  return Math.abs(hertz) >= 1000
    ? formatQuantity(lang, hertz / 1000, "kHz", { maxDecimals })
    : formatQuantity(lang, hertz, "Hz", { maxDecimals });
}

const BIT_DEPTH_TEXT: Record<FormatLanguage, (bits: number, unit: string) => string> = {
  en: (bits) => `${bits}-bit`,
  ru: (bits, unit) => `${bits} ${unit}`,
};

/** "24-bit" / "24 бит". */
export function formatBitDepth(lang: string, bits: number | null | undefined): string {
  if (!isNumber(bits)) {
    return MISSING;
  }
  return BIT_DEPTH_TEXT[language(lang)](bits, unitText(lang, "bit"));
}

/** Bytes below 1 KiB as they are, then KB or MB with one decimal (no larger unit). */
export function formatFileSize(lang: string, bytes: number | null | undefined): string {
  if (!isNumber(bytes)) {
    return MISSING;
  }
  if (bytes < 1024) {
    return formatQuantity(lang, bytes, "B", { grouping: false });
  }
  if (bytes < 1024 * 1024) {
    return formatQuantity(lang, bytes / 1024, "KB", { decimals: 1, grouping: false });
  }
  return formatQuantity(lang, bytes / (1024 * 1024), "MB", { decimals: 1, grouping: false });
}

/** Seconds with a fixed number of decimals: "183.27 s" / "183,27 с". */
export function formatSeconds(lang: string, seconds: number | null | undefined, decimals = 2): string {
  return formatQuantity(lang, seconds, "s", { decimals, grouping: false });
}

/** A tempo with one decimal: "120.0 BPM" / "120,0 BPM". */
export function formatTempo(lang: string, bpm: number | null | undefined): string {
  return formatQuantity(lang, bpm, "BPM", { decimals: 1, grouping: false });
}

// Date objects end at 8.64e15 ms either side of the epoch; stored times may go up to 2^53 - 1.
const LAST_REPRESENTABLE_MS = 8.64e15;

/** A date and time (medium date, short time by default) in the language's order and month names; "--" when it cannot be shown. */
export function formatDate(
  lang: string,
  epochMs: number,
  options: Intl.DateTimeFormatOptions = { dateStyle: "medium", timeStyle: "short" },
): string {
  if (!Number.isFinite(epochMs) || Math.abs(epochMs) > LAST_REPRESENTABLE_MS) {
    return MISSING;
  }
  try {
    return new Intl.DateTimeFormat(formattingLocale(language(lang)), options).format(epochMs);
  } catch {
    return MISSING;
  }
}

const DAY_SEPARATOR: Record<FormatLanguage, string> = { en: "/", ru: "." };

/** A day in numbers, read in UTC: "30/07/2026" / "30.07.2026" (day first in both languages). */
export function formatNumericDay(lang: string, epochMs: number): string {
  if (!Number.isFinite(epochMs) || Math.abs(epochMs) > LAST_REPRESENTABLE_MS) {
    return MISSING;
  }
  const date = new Date(epochMs);
  const two = (value: number) => String(value).padStart(2, "0");
  const separator = DAY_SEPARATOR[language(lang)];
  return [two(date.getUTCDate()), two(date.getUTCMonth() + 1), String(date.getUTCFullYear())].join(separator);
}

// Texts in one form for every language: export findings store them with the check, and a
// stored check reads the same after the interface language changes.

/** 48 kHz, 192 kHz; other rates with one decimal, halves away from zero (22050 Hz is 22.1 kHz). */
export function plainSampleRateText(hertz: number): string {
  if (Number.isInteger(hertz)) {
    if (hertz % 1000 === 0) {
      return `${hertz / 1000} kHz`;
    }
    // Exact decimal rounding on whole hertz: the nearest tenth of a kHz is a whole 100 Hz.
    const tenths = Math.sign(hertz) * Math.floor((Math.abs(hertz) + 50) / 100);
    return `${(tenths / 10).toFixed(1)} kHz`;
  }
  return `${fixedText(hertz / 1000, 1)} kHz`;
}

export function plainBitDepthText(bits: number): string {
  return `${bits}-bit`;
}

/** Whole minutes (not capped at 59), then whole seconds as two digits: 185.7 s is 3:05. */
export function plainDurationText(seconds: number): string {
  const minutes = Math.floor(seconds / 60);
  const rest = Math.floor(seconds - minutes * 60);
  return `${minutes}:${String(rest).padStart(2, "0")}`;
}

const MEBIBYTE = 1024 * 1024;

/** Below 1 MiB whole KB (at least 1, halves up), from 1 MiB on MB with one decimal. */
export function plainFileSizeText(bytes: number): string {
  if (bytes < MEBIBYTE) {
    return `${Math.max(1, Math.round(bytes / 1024))} KB`;
  }
  return `${fixedText(bytes / MEBIBYTE, 1)} MB`;
}
