import { afterEach, describe, expect, it, vi } from "vitest";
import { RHYTHM_PATTERNS, playRhythmPreview, previewDurationMs, rhythmPattern, stepOffsetSeconds, stepSeconds } from "./rhythmPreview";

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("rhythm preview", () => {
  it("lasts two bars and the tail, and swings odd steps late", () => {
    expect(previewDurationMs(rhythmPattern("straight"))).toBe(4836);
    const swung = rhythmPattern("swung");
    expect(stepOffsetSeconds(swung, 7) / stepSeconds(swung)).toBeCloseTo(7.32, 10);
    expect(stepOffsetSeconds(swung, 6) / stepSeconds(swung)).toBe(6);
    expect(Object.keys(RHYTHM_PATTERNS)).toEqual([
      "straight",
      "swung",
      "syncopated",
      "four-on-floor",
      "half-time",
      "broken",
      "free",
    ]);
  });

  it("throws when the page has no audio context", () => {
    vi.stubGlobal("AudioContext", undefined);
    vi.stubGlobal("webkitAudioContext", undefined);
    expect(() => playRhythmPreview("straight")).toThrow("Web Audio is unavailable");
  });
});
