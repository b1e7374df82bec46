import { describe, expect, it } from "vitest";
import { delayTable, delayTimeMs, isValidTempo, reverbTable, reverbTimes } from "./tempoCalculators";
import { formatNumber as formatLanguageNumber } from "../../i18n/format";

const formatNumber = (language: string, value: number, maxDecimals: number) =>
  formatLanguageNumber(language, value, { maxDecimals });

describe("tempo calculators", () => {
  it.each([
    [19.9, false],
    [20, true],
    [400, true],
    [400.1, false],
    [Number.NaN, false],
    [Number.POSITIVE_INFINITY, false],
  ])("takes %s BPM as a valid tempo: %s", (bpm, valid) => {
    expect(isValidTempo(bpm)).toBe(valid);
    expect(delayTable(bpm)).toHaveLength(valid ? 6 : 0);
    expect(reverbTable(bpm)).toHaveLength(valid ? 3 : 0);
  });

  it("gives the delay times at 120 BPM as the calculator shows them", () => {
    const shown = delayTable(120).map((row) => [
      row.division,
      formatNumber("en", row.valuesMs.straight, 1),
      formatNumber("en", row.valuesMs.dotted, 1),
      formatNumber("en", row.valuesMs.triplet, 1),
    ]);
    expect(shown).toEqual([
      ["1/1", "2,000", "3,000", "1,333.3"],
      ["1/2", "1,000", "1,500", "666.7"],
      ["1/4", "500", "750", "333.3"],
      ["1/8", "250", "375", "166.7"],
      ["1/16", "125", "187.5", "83.3"],
      ["1/32", "62.5", "93.8", "41.7"],
    ]);
    expect(delayTimeMs(120, "1/4", "dotted")).toBe(750);
    expect(delayTimeMs(10, "1/4", "straight")).toBeNull();
    expect(formatNumber("ru", 2000, 1)).toBe("2\u00a0000");
  });

  it("gives the reverb pre-delay and decay at 120 BPM", () => {
    expect(
      reverbTable(120).map((row) => [row.size, formatNumber("en", row.preDelayMs, 1), formatNumber("en", row.decayMs, 1)]),
    ).toEqual([
      ["short", "31.3", "500"],
      ["medium", "62.5", "1,000"],
      ["long", "125", "2,000"],
    ]);
    expect(reverbTimes(500, "long")).toBeNull();
  });
});
