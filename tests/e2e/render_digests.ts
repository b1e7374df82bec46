// Bundled by the training journey and run inside the application's web view: fingerprints of
// the same rounds the unit tests fingerprint in Node (renderExercisePair.test.ts).
import { renderExercisePair } from "../../ui/src/features/ear-training/renderExercisePair";
import { sampleDigest } from "../../ui/src/features/ear-training/sampleDigest";
import { createOnboardingRound, createTrainingSession } from "../../ui/src/features/ear-training/sessionGenerator";

function digestOf(course: "fundamentals" | "dynamics-effects", difficulty: "starter" | "precise"): string {
  return sampleDigest(
    createTrainingSession(difficulty, 27072026, course).rounds.flatMap((round) => {
      const pair = renderExercisePair(round);
      return [pair.a.samples, pair.b.samples];
    }),
  );
}

export function renderDigests(): Record<string, string> {
  return {
    fundamentals: digestOf("fundamentals", "starter"),
    dynamics: digestOf("dynamics-effects", "precise"),
    onboarding: sampleDigest([renderExercisePair(createOnboardingRound()).a.samples]),
  };
}
