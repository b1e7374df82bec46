// Metadata values follow the system's number grouping, not the interface language.

const MISSING = "--";

function isNumber(value: number | null | undefined): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

export function formatDuration(seconds: number | null | undefined): string {
  return isNumber(seconds) ? `${seconds.toFixed(2)} s` : MISSING;
}

export function formatGrouped(value: number | null | undefined, locale?: string): string {
  return isNumber(value) ? value.toLocaleString(locale) : MISSING;
}

export function formatSampleRate(hertz: number | null | undefined, locale?: string): string {
  return isNumber(hertz) ? `${formatGrouped(hertz, locale)} Hz` : MISSING;
}

export function formatBitDepth(bits: number | null | undefined): string {
  return isNumber(bits) ? `${bits}-bit` : MISSING;
}

export function formatFileSize(bytes: number): string {
  if (bytes < 1024) {
    return `${bytes} B`;
  }
  if (bytes < 1024 * 1024) {
    return `${(bytes / 1024).toFixed(1)} KB`;
  }
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}
