import { describe, expect, it } from "vitest";
import { SubstitutionTriggers } from "./pdfSubstitutionTriggers";

const noFlags = { markAttachmentType: 0, flags: { ignoreMarks: false } };
const glyphs = (...ids: number[]) => ({ version: 1, glyphs: ids });
const range = (start: number, end: number) => ({ version: 2, rangeRecords: [{ start, end }] });

/** A font whose substitutions sit in the given lookups, under the named features. */
function font(features: Record<string, unknown[]>) {
  const lookupList = Object.values(features).flat();
  let next = 0;
  const featureList = Object.entries(features).map(([tag, lookups]) => ({
    tag,
    feature: { lookupListIndexes: lookups.map(() => next++) },
  }));
  const langSys = { reqFeatureIndex: 0xffff, featureIndexes: featureList.map((_, index) => index) };
  return { GSUB: { scriptList: [{ script: { defaultLangSys: langSys, langSysRecords: [] } }], featureList, lookupList } };
}

describe("substitution triggers", () => {
  const triggers = SubstitutionTriggers.of(
    font({
      // 10 alone; 20..22 alone, through an extension.
      ccmp: [
        { lookupType: 1, flags: noFlags, subTables: [{ coverage: glyphs(10) }] },
        { lookupType: 7, flags: noFlags, subTables: [{ lookupType: 1, extension: { coverage: range(20, 22) } }] },
      ],
      // 30 then 31 or 32; 40 then anything, as marks between them are skipped.
      liga: [
        {
          lookupType: 4,
          flags: noFlags,
          subTables: [{ coverage: glyphs(30), ligatureSets: [[{ components: [31, 33] }, { components: [32] }]] }],
        },
        {
          lookupType: 4,
          flags: { markAttachmentType: 0, flags: { ignoreMarks: true } },
          subTables: [{ coverage: glyphs(40), ligatureSets: [[{ components: [41] }]] }],
        },
      ],
      // 50 before 51, by the look-ahead.
      calt: [
        {
          lookupType: 6,
          flags: noFlags,
          subTables: [{ version: 3, inputCoverage: [glyphs(50)], lookaheadCoverage: [glyphs(51)], backtrackCoverage: [] }],
        },
      ],
      // Small capitals are never applied: 60 stays as it is.
      smcp: [{ lookupType: 1, flags: noFlags, subTables: [{ coverage: glyphs(60) }] }],
    }),
  );

  it.each([
    [[1, 10, 2], true],
    [[21], true],
    [[23, 19], false],
    [[30, 31], true],
    [[30, 32, 1], true],
    [[30, 33], false],
    [[1, 30], false],
    [[40, 99], true],
    [[50, 51], true],
    [[50, 52], false],
    [[51, 50], false],
    [[60, 61], false],
    [[], false],
  ])("%j: %s", (ids, touched) => {
    expect(triggers?.touches(ids)).toBe(touched);
  });

  it("gives none for substitutions it does not read", () => {
    expect(SubstitutionTriggers.of(font({ ccmp: [{ lookupType: 9, flags: noFlags, subTables: [{}] }] }))).toBeNull();
  });
});
