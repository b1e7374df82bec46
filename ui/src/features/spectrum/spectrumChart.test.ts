import { describe, expect, it } from "vitest";
import { chartRange, curvePath, frequencyTickLabel, frequencyTicks, frequencyX, gridLines, levelY } from "./spectrumChart";

const bins = (values: [number, number][]) => values.map(([frequencyHz, relativeDb]) => ({ frequencyHz, relativeDb }));

describe("chartRange", () => {
  it.each<[string, [number, number][][], { minimum: number; maximum: number }]>([
    ["no bins", [[], []], { minimum: -48, maximum: 12 }],
    ["every bin at -3 dB, widened around -3", [[[100, -3]], [[200, -3]]], { minimum: -18, maximum: 12 }],
    ["both curves in whole 6 dB steps", [[[100, -40.5]], [[200, 7]]], { minimum: -42, maximum: 12 }],
    ["limited to -72..30", [[[100, -90]], [[200, 45]]], { minimum: -72, maximum: 30 }],
    ["a narrow range at the floor, limited there", [[[100, -71]], [[200, -70]]], { minimum: -72, maximum: -54 }],
  ])("%s", (_, curves, range) => {
    expect(chartRange(curves.map(bins))).toEqual(range);
  });

  it("skips values that are not finite", () => {
    expect(chartRange([bins([[100, Number.NaN], [200, -10]])])).toEqual({ minimum: -24, maximum: 6 });
  });
});

describe("chart coordinates", () => {
  const range = { minimum: -48, maximum: 12 };

  it("puts 20 Hz at the left and 20 kHz at the right edge of the plot, clamped beyond", () => {
    expect(frequencyX(20)).toBe(48);
    expect(frequencyX(5)).toBe(48);
    expect(frequencyX(20000)).toBeCloseTo(704, 9);
    expect(frequencyX(40000)).toBeCloseTo(704, 9);
    expect(frequencyX(632.4555)).toBeCloseTo(376, 3); // the geometric middle
  });

  it("puts the range's ends at the plot's bottom and top", () => {
    expect(levelY(-48, range)).toBe(258);
    expect(levelY(12, range)).toBe(18);
    expect(levelY(-18, range)).toBe(138);
    expect(levelY(40, range)).toBe(18);
  });

  it("draws a curve as a move followed by lines, one decimal per coordinate", () => {
    expect(curvePath(bins([[20, -48], [632.4555, -18], [20000, 12]]), range)).toBe("M48,258 L376,138 L704,18");
    expect(curvePath([], range)).toBe("");
    expect(curvePath(bins([[20, 0]]), { minimum: 0, maximum: 0 })).toBe("");
  });

  it("labels five grid lines from the top down and ten frequency ticks", () => {
    expect(gridLines(range).map((line) => [line.label, line.y])).toEqual([
      ["12", 18],
      ["-3", 78],
      ["-18", 138],
      ["-33", 198],
      ["-48", 258],
    ]);
    expect(frequencyTicks().map((tick) => tick.label)).toEqual([
      "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k",
    ]);
    expect(frequencyTickLabel(1500)).toBe("1.5k");
  });
});
