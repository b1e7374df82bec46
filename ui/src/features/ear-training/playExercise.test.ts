import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createOnboardingRound } from "./sessionGenerator";
import { clampOutputLevel, playExercise } from "./playExercise";

/** Records what a playback creates and schedules, in place of the web view's audio interface. */
class FakeAudioContext {
  static created: FakeAudioContext[] = [];
  currentTime = 10;
  destination = { kind: "destination" };
  closed = false;
  resumed = false;
  sources: { buffer: { length: number; sampleRate: number } | null; startAt?: number; stopAt?: number; stopped: boolean; pan: number; gain: number }[] = [];

  constructor() {
    FakeAudioContext.created.push(this);
  }
  resume() {
    this.resumed = true;
    return Promise.resolve();
  }
  close() {
    this.closed = true;
    return Promise.resolve();
  }
  createBuffer(_channels: number, length: number, sampleRate: number) {
    return { length, sampleRate, copyToChannel: vi.fn() };
  }
  createBufferSource() {
    const record = { buffer: null, stopped: false, pan: Number.NaN, gain: Number.NaN } as FakeAudioContext["sources"][number];
    this.sources.push(record);
    const node = {
      set buffer(value: { length: number; sampleRate: number }) {
        record.buffer = value;
      },
      connect: (panner: { pan: { value: number }; connect: (gain: { gain: { value: number } }) => unknown }) => ({
        connect: (gain: { gain: { value: number }; connect: () => unknown }) => {
          record.pan = panner.pan.value;
          record.gain = gain.gain.value;
          return gain;
        },
      }),
      start: (when: number) => {
        record.startAt = when;
      },
      stop: (when?: number) => {
        if (when === undefined) {
          record.stopped = true;
        } else {
          record.stopAt = when;
        }
      },
    };
    return node;
  }
  createStereoPanner() {
    return { pan: { value: 0 }, connect: vi.fn() };
  }
  createGain() {
    return { gain: { value: 1 }, connect: vi.fn() };
  }
}

describe("playExercise", () => {
  beforeEach(() => {
    FakeAudioContext.created = [];
    vi.useFakeTimers();
    vi.stubGlobal("AudioContext", FakeAudioContext);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("plays A then B with a gap, through the pan and the clamped level, and closes after durationMs", () => {
    const handle = playExercise(createOnboardingRound(), "pair", 0.5);
    expect(handle.durationMs).toBe(2700);
    const [context] = FakeAudioContext.created;
    expect(context?.resumed).toBe(true);
    const scheduled = context?.sources ?? [];
    expect(scheduled.map(({ buffer, pan, gain }) => ({ length: buffer?.length, rate: buffer?.sampleRate, pan, gain }))).toEqual([
      { length: 57600, rate: 48000, pan: 0, gain: 0.24 },
      { length: 57600, rate: 48000, pan: 1, gain: 0.24 },
    ]);
    const times = scheduled.flatMap(({ startAt, stopAt }) => [startAt, stopAt]);
    [10.04, 11.24, 11.42, 12.62].forEach((expected, index) => expect(times[index]).toBeCloseTo(expected, 9));
    vi.advanceTimersByTime(2699);
    expect(context?.closed).toBe(false);
    vi.advanceTimersByTime(1);
    expect(context?.closed).toBe(true);
  });

  it.each([
    ["a", 0, 1320, 0],
    ["b", 0.14, 1320, 1],
  ] as const)("plays %s alone at level %s for %s ms", (target, level, durationMs, pan) => {
    const handle = playExercise(createOnboardingRound(), target, level);
    expect(handle.durationMs).toBe(durationMs);
    const sources = FakeAudioContext.created[0]?.sources ?? [];
    expect(sources).toHaveLength(1);
    expect(sources[0]).toMatchObject({ startAt: 10.04, pan, gain: clampOutputLevel(level) });
  });

  it("stops every source and closes the context on stop", () => {
    const handle = playExercise(createOnboardingRound(), "pair", 0.14);
    handle.stop();
    const context = FakeAudioContext.created[0];
    expect(context?.sources.every((source) => source.stopped)).toBe(true);
    expect(context?.closed).toBe(true);
  });

  it("fails plainly when the web view has no audio interface", () => {
    vi.stubGlobal("AudioContext", undefined);
    expect(() => playExercise(createOnboardingRound(), "a", 0.14)).toThrow("Web Audio is unavailable.");
  });
});

describe("clampOutputLevel", () => {
  it.each([
    [0.5, 0.24],
    [0, 0.06],
    [Number.NaN, 0.06],
    [Number.POSITIVE_INFINITY, 0.06],
    [0.14, 0.14],
  ])("%s plays at %s", (level, expected) => {
    expect(clampOutputLevel(level)).toBe(expected);
  });
});
