// Outside-product help is shown only while its review is current: from the review day (midnight UTC)
// for at most 366 days.
import { formatNumericDay } from "../../i18n/format";

const DAY_MS = 86_400_000;
const MAX_REVIEW_AGE_DAYS = 366;
const REVIEW_DATE = /^\d{4}-\d{2}-\d{2}$/;

/** The review day as midnight UTC; null for a malformed text or, when strict, an impossible day. */
export function readReviewDate(reviewedOn: string, strict: boolean): Date | null {
  if (!REVIEW_DATE.test(reviewedOn)) return null;
  const date = new Date(`${reviewedOn}T00:00:00.000Z`);
  if (Number.isNaN(date.getTime())) return null;
  if (strict && date.toISOString().slice(0, 10) !== reviewedOn) return null;
  return date;
}

export function isReviewCurrent(reviewedOn: string, now: Date, strict = true): boolean {
  const reviewed = readReviewDate(reviewedOn, strict);
  const nowMs = now.getTime();
  if (!reviewed || Number.isNaN(nowMs) || reviewed.getTime() > nowMs) return false;
  return (nowMs - reviewed.getTime()) / DAY_MS <= MAX_REVIEW_AGE_DAYS;
}

/** "dd/mm/yyyy" or "dd.mm.yyyy", read in UTC. */
export function formatReviewDate(reviewedOn: string, language: "ru" | "en"): string {
  const date = readReviewDate(reviewedOn, false);
  if (!date) return reviewedOn;
  return formatNumericDay(language, date.getTime());
}
