// Tap tempo: the intervals between taps, averaged over a short sliding window.

export type IgnoredTapReason = "too-soon" | "stale-interval";

export interface TapTempoState {
  tapCount: number;
  intervalCount: number;
  intervalsMs: readonly number[];
  lastTapAtMs: number | null;
  averageIntervalMs: number | null;
  bpm: number | null;
  roundedBpm: number | null;
  ignoredTapReason: IgnoredTapReason | null;
}

export interface TapTempoLimits {
  minIntervalMs: number;
  maxIntervalMs: number;
  maxIntervals: number;
}

export const tapTempoLimits: TapTempoLimits = { minIntervalMs: 180, maxIntervalMs: 2500, maxIntervals: 12 };

export function createTapTempoState(): TapTempoState {
  return withIntervals([], 0, null, null);
}

function withIntervals(
  intervalsMs: readonly number[],
  tapCount: number,
  lastTapAtMs: number | null,
  ignoredTapReason: IgnoredTapReason | null,
): TapTempoState {
  const averageIntervalMs =
    intervalsMs.length > 0 ? intervalsMs.reduce((sum, value) => sum + value, 0) / intervalsMs.length : null;
  const bpm = averageIntervalMs !== null && averageIntervalMs > 0 ? 60000 / averageIntervalMs : null;
  return {
    tapCount,
    intervalCount: intervalsMs.length,
    intervalsMs,
    lastTapAtMs,
    averageIntervalMs,
    bpm,
    roundedBpm: bpm !== null ? Math.round(bpm) : null,
    ignoredTapReason,
  };
}

/** The state after one tap at `timeMs` on the monotonic clock. */
export function registerTap(state: TapTempoState, timeMs: number, limits: TapTempoLimits = tapTempoLimits): TapTempoState {
  if (!Number.isFinite(timeMs)) {
    return { ...state, ignoredTapReason: null };
  }
  if (state.lastTapAtMs === null || timeMs < state.lastTapAtMs) {
    return withIntervals([], 1, timeMs, null);
  }
  const interval = timeMs - state.lastTapAtMs;
  if (interval < limits.minIntervalMs) {
    return { ...state, ignoredTapReason: "too-soon" };
  }
  if (interval > limits.maxIntervalMs) {
    return withIntervals([], 1, timeMs, "stale-interval");
  }
  const kept = [...state.intervalsMs, interval].slice(-limits.maxIntervals);
  return withIntervals(kept, state.tapCount + 1, timeMs, null);
}
