import { formatDate, MISSING } from "../../i18n/format";

/** Shown for a stored time the date formatter cannot represent. */
export const UNKNOWN_DATE_TEXT = MISSING;

/** A check's time for the history list (medium date, short time); never throws. */
export function formatHistoryDate(language: string, createdAtMs: number): string {
  return formatDate(language, createdAtMs);
}
