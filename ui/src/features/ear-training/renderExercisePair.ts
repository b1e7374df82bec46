import type { ExercisePair, ExerciseRound } from "./exerciseTypes";
import {
  applyBiquad,
  compress,
  distort,
  fourCombReverb,
  matchRms,
  passCoefficients,
  peakingCoefficients,
  twoTapEcho,
} from "./processors";
import { createSourceSound, EXERCISE_SAMPLE_RATE } from "./sourceSound";

const fs = EXERCISE_SAMPLE_RATE;

/** B before any level match, and whether it is level-matched to A. */
function processB(round: ExerciseRound, a: Float32Array): { samples: Float64Array; matched: boolean } {
  switch (round.skill) {
    case "eq":
      return { samples: applyBiquad(a, peakingCoefficients(round.frequencyHz, round.gainDb, 1, fs)), matched: true };
    case "gain": {
      const scale = 10 ** (round.gainDb / 20);
      return { samples: Float64Array.from(a, (x) => x * scale), matched: false };
    }
    case "pan":
      return { samples: Float64Array.from(a), matched: false };
    case "filter":
      return { samples: applyBiquad(a, passCoefficients(round.filterType, round.cutoffHz, fs)), matched: true };
    case "compression-ratio":
      return {
        samples: compress(a, { thresholdDb: round.thresholdDb, ratio: round.ratio, attackSeconds: 0.006, releaseSeconds: 0.18 }, fs),
        matched: true,
      };
    case "compression-attack":
      return {
        samples: compress(a, { thresholdDb: -20, ratio: 6, attackSeconds: round.attackSeconds, releaseSeconds: 0.18 }, fs),
        matched: true,
      };
    case "compression-release":
      return {
        samples: compress(a, { thresholdDb: -20, ratio: 6, attackSeconds: 0.004, releaseSeconds: round.releaseSeconds }, fs),
        matched: true,
      };
    case "distortion":
      return { samples: distort(a, round.drive), matched: true };
    case "delay":
      return { samples: twoTapEcho(a, round.delaySeconds, fs), matched: true };
    case "reverb":
      return { samples: fourCombReverb(a, round.decaySeconds, fs), matched: true };
  }
}

/** A is the round's source sound in the centre; B is A through the round's change. */
export function renderExercisePair(round: ExerciseRound): ExercisePair {
  const a = createSourceSound(round.seed);
  const processed = processB(round, a);
  const b = processed.matched ? matchRms(processed.samples, a) : processed.samples;
  return {
    sampleRate: fs,
    a: { samples: a, pan: 0 },
    b: { samples: Float32Array.from(b), pan: round.skill === "pan" ? round.pan : 0 },
  };
}
