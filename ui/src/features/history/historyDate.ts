import { formattingLocale } from "../../i18n/translate";

/** Shown for a stored time the date formatter cannot represent. */
export const UNKNOWN_DATE_TEXT = "--";

// Date objects end at 8.64e15 ms either side of the epoch; stored times may go up to 2^53 - 1.
const LAST_REPRESENTABLE_MS = 8.64e15;

/** A check's time for the history list (medium date, short time); never throws. */
export function formatHistoryDate(language: string, createdAtMs: number): string {
  if (!Number.isFinite(createdAtMs) || Math.abs(createdAtMs) > LAST_REPRESENTABLE_MS) {
    return UNKNOWN_DATE_TEXT;
  }
  try {
    return new Intl.DateTimeFormat(formattingLocale(language), { dateStyle: "medium", timeStyle: "short" }).format(
      createdAtMs,
    );
  } catch {
    return UNKNOWN_DATE_TEXT;
  }
}
