import { describe, expect, it } from "vitest";
import { createXorshift, normalizeSeed, shuffleInPlace } from "./xorshift";

/** The same generator in exact integer arithmetic, as a reference. */
function referenceDraws(seed: number, count: number): number[] {
  const mask = 0xffffffffn;
  let x = BigInt(seed) & mask;
  const draws: number[] = [];
  for (let i = 0; i < count; i += 1) {
    x ^= (x << 13n) & mask;
    x ^= x >> 17n;
    x ^= (x << 5n) & mask;
    draws.push(Number(x) / 2 ** 32);
  }
  return draws;
}

function draws(seed: number, count: number): number[] {
  const random = createXorshift(seed);
  return Array.from({ length: count }, () => random());
}

describe("xorshift generator", () => {
  it("steps as unsigned 32-bit xorshift 13/17/5", () => {
    expect(draws(1, 1)).toEqual([270369 / 2 ** 32]);
    for (const seed of [1, 27072026, 2147483646, 0x9e3779b9]) {
      expect(draws(seed, 200)).toEqual(referenceDraws(seed, 200));
    }
  });

  it("keeps every draw in [0, 1)", () => {
    expect(draws(0x80000000, 5000).every((value) => value >= 0 && value < 1)).toBe(true);
  });

  it("starts a zero state from 1", () => {
    expect(draws(0, 10)).toEqual(draws(1, 10));
  });
});

describe("normalizeSeed", () => {
  it.each([
    [Number.NaN, 1],
    [Number.POSITIVE_INFINITY, 1],
    [Number.NEGATIVE_INFINITY, 1],
    [0, 1],
    [-0.4, 1],
    [27072026, 27072026],
    [-27072026.9, 27072026],
    [3.99, 3],
    [2147483647, 1],
    [2147483648, 1],
    [2147483647 * 3 + 5, 5],
  ])("normalises %s to %s", (seed, expected) => {
    expect(normalizeSeed(seed)).toBe(expected);
  });
});

describe("shuffleInPlace", () => {
  it("swaps from the last position down to position 1, drawing j = floor(G × (i + 1))", () => {
    const script = [0, 0.99, 0.5];
    let drawn = 0;
    const items = ["a", "b", "c", "d"];
    shuffleInPlace(items, () => script[drawn++] as number);
    // i=3, j=0: d b c a; i=2, j=2: unchanged; i=1, j=1: unchanged
    expect(items).toEqual(["d", "b", "c", "a"]);
    expect(drawn).toBe(3);
  });

  it("leaves one item alone without drawing", () => {
    let drawn = 0;
    expect(shuffleInPlace(["x"], () => (drawn++, 0))).toEqual(["x"]);
    expect(drawn).toBe(0);
  });
});
