// Number and date texts of the reports.
import { roundHalfAway } from "../../i18n/format";
import { translate } from "../../i18n/translate";

const UNITS = ["KB", "MB", "GB"] as const;
const UNIT_KEYS = { B: "report.unitB", KB: "report.unitKb", MB: "report.unitMb", GB: "report.unitGb" } as const;

// Not the interface's formatFileSize: the report's stored text keeps two decimals and goes up to GB.
/** 512 B, 1.5 KB, 1 MB: the locale's number form with at most two decimals. */
export function formatFileSize(bytes: number, locale: string, language = "en"): string {
  const number = (value: number) =>
    new Intl.NumberFormat(locale, { maximumFractionDigits: 2 }).format(roundHalfAway(value, 2));
  const unitName = (name: (typeof UNITS)[number] | "B") => translate(language, UNIT_KEYS[name]);
  if (bytes < 1024) {
    return `${number(bytes)} ${unitName("B")}`;
  }
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${number(value)} ${unitName(UNITS[unit] ?? "GB")}`;
}

export function formatGroupedNumber(value: number, locale: string): string {
  return new Intl.NumberFormat(locale).format(value);
}

// Date objects end at 8.64e15 ms either side of the epoch; stored times may go up to 2^53 - 1.
const LAST_REPRESENTABLE_MS = 8.64e15;

/** The locale's default date-and-time text; "--" for a time no date can hold. Never throws. */
export function formatReportDate(createdAtMs: number, locale: string): string {
  if (!Number.isFinite(createdAtMs) || Math.abs(createdAtMs) > LAST_REPRESENTABLE_MS) {
    return "--";
  }
  try {
    return new Date(createdAtMs).toLocaleString(locale);
  } catch {
    return "--";
  }
}
