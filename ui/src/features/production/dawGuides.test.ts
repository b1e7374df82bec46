import { describe, expect, it } from "vitest";
import { DawStepGuideCatalog, findImportGuide, findStepGuide } from "./dawGuides";
import { ProductionKnowledgeCatalog } from "./knowledgeCatalog";
import { formatReviewDate, isReviewCurrent } from "./reviewCurrency";

const LAST_CURRENT = new Date("2027-07-31T00:00:00.000Z");
const JUST_AFTER = new Date(LAST_CURRENT.getTime() + 1);
const REVIEW_DAY = new Date("2026-07-30T00:00:00.000Z");

describe("review currency", () => {
  it.each([
    ["on the review day", REVIEW_DAY, true],
    ["at the last current instant", LAST_CURRENT, true],
    ["one millisecond later", JUST_AFTER, false],
    ["with a clock set before the review", new Date("2026-07-29T23:59:59.999Z"), false],
    ["with an invalid clock", new Date(Number.NaN), false],
  ])("is decided %s", (_name, now, current) => {
    expect(isReviewCurrent("2026-07-30", now)).toBe(current);
  });

  it("refuses impossible and malformed dates where the check is strict", () => {
    expect(isReviewCurrent("2026-02-30", LAST_CURRENT)).toBe(false);
    expect(isReviewCurrent("2026-7-30", LAST_CURRENT)).toBe(false);
    expect(isReviewCurrent("2026-07-30T00:00", LAST_CURRENT, false)).toBe(false);
  });

  it("shows review dates with two-digit day and month in UTC", () => {
    expect(formatReviewDate("2026-07-30", "en")).toBe("30/07/2026");
    expect(formatReviewDate("2026-07-30", "ru")).toBe("30.07.2026");
  });
});

describe("DAW guides", () => {
  it("generates one guide per named DAW and knowledge entry", () => {
    expect(DawStepGuideCatalog.entries).toHaveLength(4 * ProductionKnowledgeCatalog.entries.length);
    for (const guide of DawStepGuideCatalog.entries) {
      expect(guide.id).toBe(`${guide.dawId}-${guide.productionKnowledgeId}`);
      expect(guide.title.ru).toBe(guide.title.en);
      expect(guide.officialSourceUrl.startsWith("https://")).toBe(true);
    }
  });

  it("finds the export guide for rendering, and nothing for the neutral DAW or a stale review", () => {
    expect(findStepGuide("fl-studio", "render-deliverables", REVIEW_DAY)!.title.en).toBe("File → Export");
    expect(findStepGuide("fender-studio-pro", "render-deliverables", LAST_CURRENT)!.title.en).toBe("Session → Export Mixdown");
    expect(findStepGuide("fl-studio", "render-deliverables", JUST_AFTER)).toBeUndefined();
    for (const entry of ProductionKnowledgeCatalog.entries) {
      expect(findStepGuide("other", entry.id, REVIEW_DAY)).toBeUndefined();
    }
    expect(findStepGuide("logic-pro", "sing-louder", REVIEW_DAY)).toBeUndefined();
    expect(findImportGuide("ableton-live", REVIEW_DAY)!.title.en).toBe("Browser / Finder → Arrangement View");
    expect(findImportGuide("other", REVIEW_DAY)).toBeUndefined();
    expect(findImportGuide("logic-pro", JUST_AFTER)).toBeUndefined();
  });
});
