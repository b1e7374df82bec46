import { describe, expect, it } from "vitest";
import { createTapTempoState, registerTap, type TapTempoState } from "./tapTempo";

function tapAll(times: readonly number[], state: TapTempoState = createTapTempoState()): TapTempoState {
  return times.reduce((current, time) => registerTap(current, time), state);
}

describe("registerTap", () => {
  it("averages the intervals of the window and ignores a double tap without moving the last tap", () => {
    const steady = tapAll([0, 500, 1000]);
    expect(steady).toMatchObject({ tapCount: 3, intervalCount: 2, bpm: 120, roundedBpm: 120, ignoredTapReason: null });
    const doubled = registerTap(steady, 1100);
    expect(doubled).toMatchObject({ tapCount: 3, intervalsMs: [500, 500], lastTapAtMs: 1000, ignoredTapReason: "too-soon" });
    expect(registerTap(doubled, 1500)).toMatchObject({ tapCount: 4, intervalsMs: [500, 500, 500], ignoredTapReason: null });
  });

  it("starts a new window after a pause longer than 2500 ms, or when the clock goes back", () => {
    const paused = tapAll([0, 500, 1000, 3600]);
    expect(paused).toMatchObject({ tapCount: 1, intervalCount: 0, lastTapAtMs: 3600, bpm: null, ignoredTapReason: "stale-interval" });
    expect(registerTap(tapAll([0, 500, 1000]), 200)).toMatchObject({ tapCount: 1, intervalsMs: [], lastTapAtMs: 200, ignoredTapReason: null });
  });

  it.each([
    [180, true],
    [179, false],
    [2500, true],
    [2501, false],
  ])("treats an interval of %i ms as accepted: %s", (interval, accepted) => {
    const state = tapAll([1000, 1000 + interval]);
    expect(state.intervalCount).toBe(accepted ? 1 : 0);
    if (interval === 180) {
      expect(state.bpm?.toFixed(1)).toBe("333.3");
    }
  });

  it("keeps only the last 12 intervals and averages those", () => {
    const times = [0, 1000, ...Array.from({ length: 12 }, (_, index) => 1500 + index * 500)];
    const state = tapAll(times);
    expect(state.tapCount).toBe(14);
    expect(state.intervalsMs).toHaveLength(12);
    expect(state.averageIntervalMs).toBe(500);
    expect(state.bpm).toBe(120);
  });

  it("leaves the window as it is for a time that is not finite, clearing the reason", () => {
    const doubled = tapAll([0, 500, 600]);
    expect(registerTap(doubled, Number.NaN)).toEqual({ ...doubled, ignoredTapReason: null });
    expect(createTapTempoState()).toEqual({
      tapCount: 0,
      intervalCount: 0,
      intervalsMs: [],
      lastTapAtMs: null,
      averageIntervalMs: null,
      bpm: null,
      roundedBpm: null,
      ignoredTapReason: null,
    });
  });
});
