import { describe, expect, it } from "vitest";
import type { ExerciseRound } from "./exerciseTypes";
import { rms } from "./processors";
import { renderExercisePair } from "./renderExercisePair";
import { sampleDigest } from "./sampleDigest";
import { createOnboardingRound, createTrainingSession } from "./sessionGenerator";
import { CLIP_LENGTH, createSourceSound } from "./sourceSound";

const DEFAULT_SEED = 27072026;

function round(parameters: Partial<ExerciseRound> & Pick<ExerciseRound, "skill">): ExerciseRound {
  return { id: "test", seed: 5, difficulty: "starter", answerOptions: [], correctAnswerId: "boost", ...parameters } as ExerciseRound;
}

const dB = (ratio: number) => 20 * Math.log10(ratio);

describe("createSourceSound", () => {
  it("is 1.2 s at 48 kHz, faded in from silence, peak-normalised to 0.42", () => {
    const clip = createSourceSound(27079945);
    expect(clip).toHaveLength(57600);
    expect(CLIP_LENGTH).toBe(57600);
    expect(clip[0]).toBe(0);
    expect(Math.max(...Array.from(clip, Math.abs))).toBe(Math.fround(0.42));
    // 25 ms fade-in: the first millisecond stays far below the peak
    expect(Math.max(...Array.from(clip.subarray(0, 48), Math.abs))).toBeLessThan(0.05);
  });

  it("differs between seeds and repeats for one seed", () => {
    expect(sampleDigest([createSourceSound(271)])).toBe(sampleDigest([createSourceSound(271)]));
    expect(sampleDigest([createSourceSound(271)])).not.toBe(sampleDigest([createSourceSound(272)]));
  });
});

describe("renderExercisePair", () => {
  it.each([
    ["eq", round({ skill: "eq", frequencyHz: 2000, gainDb: 7 })],
    ["filter", round({ skill: "filter", filterType: "high-pass", cutoffHz: 500 })],
    ["compression", round({ skill: "compression-ratio", ratio: 8, thresholdDb: -20 })],
    ["distortion", round({ skill: "distortion", drive: 6 })],
    ["delay", round({ skill: "delay", delaySeconds: 0.3 })],
    ["reverb", round({ skill: "reverb", decaySeconds: 1.5 })],
  ])("level-matches %s: B has A's RMS but other samples", (_name, exercise) => {
    const pair = renderExercisePair(exercise);
    expect(pair.sampleRate).toBe(48000);
    expect(pair.a).toMatchObject({ pan: 0 });
    expect(pair.b.pan).toBe(0);
    expect(pair.b.samples).toHaveLength(57600);
    expect(dB(rms(pair.b.samples) / rms(pair.a.samples))).toBeCloseTo(0, 5);
    expect(sampleDigest([pair.b.samples])).not.toBe(sampleDigest([pair.a.samples]));
  });

  it.each([4, -2.5, 1.5])("makes a gain pair differ by exactly %s dB", (gainDb) => {
    const pair = renderExercisePair(round({ skill: "gain", gainDb }));
    expect(dB(rms(pair.b.samples) / rms(pair.a.samples))).toBeCloseTo(gainDb, 5);
  });

  it("pans an unchanged copy for a pan round", () => {
    const pair = renderExercisePair(createOnboardingRound());
    expect(sampleDigest([pair.b.samples])).toBe(sampleDigest([pair.a.samples]));
    expect(pair.a.pan).toBe(0);
    expect(pair.b.pan).toBe(1);
    expect(sampleDigest([pair.a.samples])).toBe(sampleDigest([createSourceSound(271)]));
  });

  it("renders the same bits for the same round (fingerprints of the default sessions)", () => {
    const digestOf = (course: "fundamentals" | "dynamics-effects", difficulty: "starter" | "precise") =>
      sampleDigest(
        createTrainingSession(difficulty, DEFAULT_SEED, course).rounds.flatMap((exercise) => {
          const pair = renderExercisePair(exercise);
          return [pair.a.samples, pair.b.samples];
        }),
      );
    // The same values are checked inside the application's web view by the end-to-end journey.
    expect({
      fundamentals: digestOf("fundamentals", "starter"),
      dynamics: digestOf("dynamics-effects", "precise"),
      onboarding: sampleDigest([renderExercisePair(createOnboardingRound()).a.samples]),
    }).toEqual({ fundamentals: "d0a774b5", dynamics: "6611028a", onboarding: "9325dd3b" });
  }, 30_000);
});
