import { describe, expect, it } from "vitest";
import { COURSE_SKILLS, DIFFICULTIES, DIFFICULTY_ORDER, sessionRoundCount } from "./trainingCatalog";
import type { ExerciseRound } from "./exerciseTypes";
import type { EarTrainingCourseId, EarTrainingSkillId } from "../../records/earTraining";
import { createOnboardingRound, createTrainingSession } from "./sessionGenerator";

const DEFAULT_SEED = 27072026;

function countBySkill(rounds: readonly ExerciseRound[]): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const round of rounds) {
    counts[round.skill] = (counts[round.skill] ?? 0) + 1;
  }
  return counts;
}

describe("createTrainingSession", () => {
  it("draws the default starter session in the documented order", () => {
    const plan = createTrainingSession("starter", DEFAULT_SEED);
    expect(plan).toMatchObject({ sessionVersion: 2, seed: DEFAULT_SEED, course: "fundamentals", difficulty: "starter" });
    expect(plan.rounds.map((round) => round.id)).toEqual([
      "27072026-starter-1-eq",
      "27072026-starter-2-eq",
      "27072026-starter-3-pan",
      "27072026-starter-4-gain",
      "27072026-starter-5-gain",
      "27072026-starter-6-pan",
    ]);
    expect(plan.rounds.map((round) => round.seed)).toEqual([
      27079945, 27087864, 27095783, 27103702, 27111621, 27119540,
    ]);
    expect(plan.rounds[0]).toMatchObject({ frequencyHz: 2000, gainDb: -7, correctAnswerId: "cut" });
    expect(plan.rounds[2]).toMatchObject({ pan: 0, correctAnswerId: "center" });
    expect(plan.rounds[3]).toMatchObject({ gainDb: 4, correctAnswerId: "louder" });
    expect(plan.rounds[5]).toMatchObject({ pan: 1, correctAnswerId: "hard-right" });
  });

  it("draws the default dynamics session with a focus skill in the documented order", () => {
    const plan = createTrainingSession("starter", DEFAULT_SEED, "dynamics-effects", ["reverb"]);
    expect(plan.rounds.map((round) => round.id.replace("27072026-starter-", ""))).toEqual([
      "1-compression-release",
      "2-filter",
      "3-delay",
      "4-compression-ratio",
      "5-distortion",
      "6-compression-attack",
      "7-reverb",
      "8-reverb",
    ]);
    expect(plan.rounds[1]).toMatchObject({ filterType: "low-pass", cutoffHz: 900, correctAnswerId: "low-pass" });
    expect(plan.rounds[5]).toMatchObject({ attackSeconds: 0.05, correctAnswerId: "slow" });
    expect(plan.rounds[6]).toMatchObject({ decaySeconds: 0.35, correctAnswerId: "room" });
    expect(plan.rounds[7]).toMatchObject({ decaySeconds: 1.5, correctAnswerId: "hall" });
  });

  it("repeats exactly for the same inputs and treats unusable seeds as 1", () => {
    expect(createTrainingSession("precise", 99, "dynamics-effects", ["delay"])).toEqual(
      createTrainingSession("precise", 99, "dynamics-effects", ["delay"]),
    );
    const seedOne = createTrainingSession("standard", 1);
    expect(createTrainingSession("standard", 0)).toEqual(seedOne);
    expect(createTrainingSession("standard", Number.NaN)).toEqual(seedOne);
    expect(createTrainingSession("standard", -1.5)).toEqual(seedOne);
    expect(createTrainingSession("standard", -4242)).toEqual(createTrainingSession("standard", 4242));
    expect(createTrainingSession("standard", 2)).not.toEqual(seedOne);
  });

  it.each([
    ["starter fundamentals, any focus", "starter", "fundamentals", ["pan"], { eq: 2, gain: 2, pan: 2 }],
    ["standard fundamentals, extra rounds to the first focus skills", "standard", "fundamentals", ["pan", "eq", "gain"], { eq: 3, gain: 2, pan: 3 }],
    ["focus skills of another course are ignored", "standard", "fundamentals", ["reverb", "gain", "gain", "pan"], { eq: 2, gain: 3, pan: 3 }],
    [
      "starter dynamics: every skill once plus the first focus skill",
      "starter",
      "dynamics-effects",
      ["delay", "filter"],
      { filter: 1, "compression-ratio": 1, "compression-attack": 1, "compression-release": 1, distortion: 1, delay: 2, reverb: 1 },
    ],
    [
      "precise dynamics: ten rounds",
      "precise",
      "dynamics-effects",
      ["reverb", "distortion", "delay"],
      { filter: 1, "compression-ratio": 1, "compression-attack": 1, "compression-release": 1, distortion: 2, delay: 2, reverb: 2 },
    ],
  ] as const)("%s", (_name, difficulty, course, focus, expected) => {
    for (const seed of [1, 77, DEFAULT_SEED, 123456789]) {
      const plan = createTrainingSession(difficulty, seed, course, focus as readonly EarTrainingSkillId[]);
      expect(countBySkill(plan.rounds)).toEqual(expected);
    }
  });

  it("draws every parameter from its difficulty row and pairs it with the right answer", () => {
    const courses: EarTrainingCourseId[] = ["fundamentals", "dynamics-effects"];
    for (const difficulty of DIFFICULTY_ORDER) {
      const table = DIFFICULTIES[difficulty];
      for (const course of courses) {
        for (let seed = 1; seed <= 40; seed += 1) {
          const plan = createTrainingSession(difficulty, seed, course);
          expect(plan.rounds).toHaveLength(sessionRoundCount(course, difficulty));
          plan.rounds.forEach((round, index) => {
            expect(COURSE_SKILLS[course]).toContain(round.skill);
            expect(round.id).toBe(`${seed}-${difficulty}-${index + 1}-${round.skill}`);
            expect(round.seed).toBe(seed + (index + 1) * 7919);
            expect(round.answerOptions).toContain(round.correctAnswerId);
            switch (round.skill) {
              case "eq":
                expect(table.eqFrequencies).toContain(round.frequencyHz);
                expect(Math.abs(round.gainDb)).toBe(table.eqGainDb);
                expect(round.correctAnswerId).toBe(round.gainDb > 0 ? "boost" : "cut");
                break;
              case "pan":
                expect(round.answerOptions).toEqual(table.panAnswers);
                expect(table.panValues.indexOf(round.pan)).toBe(table.panAnswers.indexOf(round.correctAnswerId as never));
                break;
              case "filter":
                expect(round.filterType === "low-pass" ? table.lowPassCutoffsHz : table.highPassCutoffsHz).toContain(round.cutoffHz);
                expect(round.correctAnswerId).toBe(round.filterType);
                break;
              case "compression-ratio":
                expect(round.thresholdDb).toBe(-20);
                expect(round.ratio).toBe(table.compressionRatios[round.correctAnswerId === "strong" ? 1 : 0]);
                break;
              case "reverb":
                expect(round.decaySeconds).toBe(table.reverbDecays[round.correctAnswerId === "hall" ? 1 : 0]);
                break;
              default:
                break;
            }
          });
        }
      }
    }
  });

  it("keeps the seed of a round's sound below 2^31 − 1", () => {
    const plan = createTrainingSession("precise", 2147483640);
    expect(plan.rounds.map((round) => round.seed).slice(0, 2)).toEqual([7912, 15831]);
  });
});

describe("createOnboardingRound", () => {
  it("is the fixed hard-right pan round", () => {
    expect(createOnboardingRound()).toEqual({
      id: "onboarding-pan-right",
      seed: 271,
      difficulty: "starter",
      skill: "pan",
      pan: 1,
      answerOptions: ["hard-left", "center", "hard-right"],
      correctAnswerId: "hard-right",
    });
  });
});
