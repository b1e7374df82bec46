import { describe, expect, it } from "vitest";
import { slotAtPosition } from "./dropTarget";

const pickers = {
  a: { left: 100, top: 200, right: 300, bottom: 320 },
  b: { left: 310, top: 200, right: 510, bottom: 320 },
};

describe("slotAtPosition", () => {
  it.each([
    // physical position, scale factor, slot
    [{ x: 200, y: 250 }, 1, "a"],
    [{ x: 400, y: 500 }, 2, "a"],
    [{ x: 800, y: 500 }, 2, "b"],
    [{ x: 100, y: 200 }, 1, "a"],
    [{ x: 1020, y: 640 }, 2, "b"],
    [{ x: 305, y: 250 }, 1, null],
    [{ x: 610, y: 500 }, 2, null],
    [{ x: 400, y: 250 }, 2, null],
  ] as const)("finds the picker under %o at scale %s", (position, scale, slot) => {
    expect(slotAtPosition(position, scale, pickers)).toBe(slot);
  });

  it("finds nothing without a position or pickers", () => {
    expect(slotAtPosition(null, 1, pickers)).toBeNull();
    expect(slotAtPosition({ x: 200, y: 250 }, 1, { a: null, b: null })).toBeNull();
  });
});
