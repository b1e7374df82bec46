import { describe, expect, it } from "vitest";
import { formatHistoryDate, UNKNOWN_DATE_TEXT } from "./historyDate";

describe("formatHistoryDate", () => {
  it("writes the medium date and short time of the language's locale", () => {
    const ms = Date.UTC(2026, 6, 16, 14, 5);
    expect(formatHistoryDate("en", ms)).toBe(
      new Intl.DateTimeFormat("en-US", { dateStyle: "medium", timeStyle: "short" }).format(ms),
    );
    expect(formatHistoryDate("ru", ms)).toBe(
      new Intl.DateTimeFormat("ru-RU", { dateStyle: "medium", timeStyle: "short" }).format(ms),
    );
    expect(formatHistoryDate("en", ms)).toMatch(/Jul 16, 2026/);
    expect(formatHistoryDate("en", 8.64e15)).toMatch(/275760/);
  });

  it.each([8.64e15 + 1, Number.MAX_SAFE_INTEGER, Number.NaN, Number.POSITIVE_INFINITY, -8.64e15 - 1])(
    "shows a fixed text for %s, which no date can hold",
    (ms) => {
      expect(formatHistoryDate("en", ms)).toBe(UNKNOWN_DATE_TEXT);
      expect(formatHistoryDate("ru", ms)).toBe(UNKNOWN_DATE_TEXT);
    },
  );
});
