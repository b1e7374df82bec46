import { describe, expect, it } from "vitest";
import {
  applyBiquad,
  compress,
  distort,
  fourCombReverb,
  matchRms,
  passCoefficients,
  peakingCoefficients,
  rms,
  twoTapEcho,
} from "./processors";

const fs = 48000;

function sine(frequencyHz: number, length: number, amplitude = 1): Float64Array {
  return Float64Array.from({ length }, (_, n) => amplitude * Math.sin((2 * Math.PI * frequencyHz * n) / fs));
}

/** Peak of the second half, once the filter has settled. */
function settledPeak(samples: Float64Array): number {
  return Math.max(...Array.from(samples.subarray(samples.length / 2), Math.abs));
}

function impulse(length: number): Float64Array {
  const samples = new Float64Array(length);
  samples[0] = 1;
  return samples;
}

describe("biquad filters", () => {
  it("runs the peaking filter in direct form I from silence", () => {
    // Cookbook peaking at 1 kHz, +6 dB, Q 1, worked out by hand for the first three impulse samples.
    const A = 10 ** (6 / 40);
    const w = (2 * Math.PI * 1000) / fs;
    const alpha = Math.sin(w) / 2;
    const a0 = 1 + alpha / A;
    const [b0, b1, b2] = [(1 + alpha * A) / a0, (-2 * Math.cos(w)) / a0, (1 - alpha * A) / a0];
    const [a1, a2] = [(-2 * Math.cos(w)) / a0, (1 - alpha / A) / a0];
    const h = applyBiquad(impulse(3), peakingCoefficients(1000, 6, 1, fs));
    const h1 = b1 - a1 * b0;
    expect(h[0]).toBeCloseTo(b0, 15);
    expect(h[1]).toBeCloseTo(h1, 15);
    expect(h[2]).toBeCloseTo(b2 - a1 * h1 - a2 * b0, 15);
  });

  it.each([
    ["boost at the centre", 2000, 2000, 7, 10 ** (7 / 20)],
    ["cut at the centre", 250, 250, -7, 10 ** (-7 / 20)],
    ["far below the band", 6000, 60, 5, 1],
  ])("peaking: %s", (_name, centreHz, toneHz, gainDb, expectedGain) => {
    const out = applyBiquad(sine(toneHz, 48000), peakingCoefficients(centreHz, gainDb, 1, fs));
    expect(settledPeak(out)).toBeCloseTo(expectedGain, 2);
  });

  it.each([
    ["low-pass passes a low tone", "low-pass", 900, 50, 1],
    ["low-pass at its cutoff", "low-pass", 900, 900, Math.SQRT1_2],
    ["low-pass stops a high tone", "low-pass", 900, 9000, (900 / 9000) ** 2],
    ["high-pass at its cutoff", "high-pass", 300, 300, Math.SQRT1_2],
    ["high-pass passes a high tone", "high-pass", 300, 6000, 1],
  ] as const)("%s", (_name, type, cutoffHz, toneHz, expectedGain) => {
    const out = applyBiquad(sine(toneHz, 48000), passCoefficients(type, cutoffHz, fs));
    expect(settledPeak(out)).toBeCloseTo(expectedGain, 2);
  });
});

describe("compress", () => {
  it("follows the hard-knee static curve once the envelope has settled", () => {
    const level = 0.5; // about −6 dB, 14 dB over the threshold
    const input = new Float64Array(48000).fill(level);
    const out = compress(input, { thresholdDb: -20, ratio: 4, attackSeconds: 0.002, releaseSeconds: 0.1 }, fs);
    const inputDb = 20 * Math.log10(level);
    const expectedDb = -20 + (inputDb + 20) / 4;
    expect(20 * Math.log10(out[47999] as number)).toBeCloseTo(expectedDb, 6);
  });

  it("leaves a signal under the threshold untouched and follows the envelope's attack", () => {
    const quiet = new Float64Array(2000).fill(0.05);
    expect(compress(quiet, { thresholdDb: -20, ratio: 8, attackSeconds: 0.01, releaseSeconds: 0.1 }, fs)).toEqual(quiet);

    // First sample: e = (1 − ca)·|x|; its level decides the gain.
    const ca = Math.exp(-1 / (0.01 * fs));
    const e = (1 - ca) * 0.9;
    const reduction = Math.max(0, 20 * Math.log10(e) + 20) * (1 - 1 / 8);
    const out = compress([0.9], { thresholdDb: -20, ratio: 8, attackSeconds: 0.01, releaseSeconds: 0.1 }, fs);
    expect(out[0]).toBeCloseTo(0.9 * 10 ** (-reduction / 20), 15);
  });

  it("treats ratios below 1 and times below one sample as 1", () => {
    const input = Float64Array.from({ length: 100 }, (_, n) => (n % 2 ? 0.8 : -0.8));
    expect(compress(input, { thresholdDb: -20, ratio: 0.5, attackSeconds: 0, releaseSeconds: 0 }, fs)).toEqual(input);
    const instant = compress(input, { thresholdDb: -20, ratio: 2, attackSeconds: 0, releaseSeconds: 0 }, fs);
    // e = |x| from the first sample on: −1.94 dB → 9.03 dB reduction
    const reductionDb = (20 * Math.log10(0.8) + 20) / 2;
    expect(Math.abs(instant[50] as number)).toBeCloseTo(0.8 * 10 ** (-reductionDb / 20), 12);
  });
});

describe("distort", () => {
  it.each([
    [4, 0.3, Math.tanh(1.2) / Math.tanh(4)],
    [4, -1, -1],
    [0.5, 1, Math.tanh(0.5) / Math.tanh(1)],
  ])("drive %s maps %s to %s", (drive, x, expected) => {
    expect(distort([x], drive)[0]).toBeCloseTo(expected, 15);
  });
});

describe("twoTapEcho", () => {
  it("places the dry sound and two taps at one and two delay times", () => {
    const out = twoTapEcho(impulse(8000), 0.075, fs);
    const nonZero = Array.from(out.entries()).filter(([, value]) => value !== 0);
    expect(nonZero).toEqual([
      [0, 0.74],
      [3600, 0.5],
      [7200, 0.24],
    ]);
  });

  it("rounds the delay to whole samples, at least one", () => {
    expect(Array.from(twoTapEcho([1, 0, 0], 0, fs))).toEqual([0.74, 0.5, 0.24]);
  });
});

describe("fourCombReverb", () => {
  it("decays each comb by 60 dB over the decay time", () => {
    const decay = 1.5;
    const out = fourCombReverb(impulse(48000), decay, fs);
    expect(out[0]).toBeCloseTo(1, 15); // 0.68 dry + 0.32 × the mean of four combs at 1
    const delay = Math.round(0.0297 * fs); // 1426; no other comb lands on its 10th echo
    const g = 10 ** ((-3 * 0.0297) / decay);
    expect(out[delay * 10]).toBeCloseTo((0.32 / 4) * g ** 10, 15);
    // After `decay` seconds a comb has fallen to a thousandth of its start.
    const echoes = (decay * fs) / delay;
    expect(g ** echoes).toBeCloseTo(1e-3, 3);
  });
});

describe("matchRms", () => {
  it("scales to the reference's RMS and leaves silence alone", () => {
    const reference = sine(440, 4800, 0.3);
    const matched = matchRms(sine(440, 4800, 0.9), reference);
    expect(rms(matched)).toBeCloseTo(rms(reference), 14);
    const silent = new Float64Array(10);
    expect(matchRms(silent, reference)).toBe(silent);
    const loud = sine(50, 480);
    expect(matchRms(loud, new Float64Array(480))).toBe(loud);
  });
});
