import { COURSE_SKILLS, DIFFICULTIES, sessionRoundCount, type ValuePair } from "./trainingCatalog";
import type { AnswerId, ExerciseRound, RoundParameters, TrainingSessionPlan } from "./exerciseTypes";
import type { EarTrainingCourseId, EarTrainingDifficultyId, EarTrainingSkillId } from "../../records/earTraining";
import { createXorshift, normalizeSeed, shuffleInPlace, type RandomSource } from "./xorshift";

const ROUND_SEED_STEP = 7919;

function firstOccurrences<T>(items: readonly T[]): T[] {
  return [...new Set(items)];
}

/**
 * Every skill of the course equally often, then the remaining rounds to the focus skills first
 * (weakest first), then to a shuffled rest; the whole sequence shuffled at the end.
 */
function skillSequence(
  skills: readonly EarTrainingSkillId[],
  roundCount: number,
  focusOrder: readonly EarTrainingSkillId[],
  random: RandomSource,
): EarTrainingSkillId[] {
  const sequence: EarTrainingSkillId[] = [];
  const fullPasses = Math.floor(roundCount / skills.length);
  for (let pass = 0; pass < fullPasses; pass += 1) {
    sequence.push(...shuffleInPlace([...skills], random));
  }
  const remaining = roundCount - sequence.length;
  const focus = firstOccurrences(focusOrder.filter((skill) => skills.includes(skill)));
  // Drawn even when nothing remains, so the draws that follow do not depend on the round count.
  const shuffledRest = shuffleInPlace([...skills], random);
  sequence.push(...firstOccurrences([...focus, ...shuffledRest]).slice(0, remaining));
  return shuffleInPlace(sequence, random);
}

function pick<T>(values: readonly T[], random: RandomSource): T {
  return values[Math.floor(random() * values.length)] as T;
}

function sign(random: RandomSource): number {
  return random() < 0.5 ? -1 : 1;
}

/** The second value (and answer) when the draw is 0.5 or more, else the first. */
function pickOfTwo(values: ValuePair, answers: readonly [AnswerId, AnswerId], random: RandomSource) {
  const second = random() >= 0.5;
  return { value: second ? values[1] : values[0], answer: second ? answers[1] : answers[0], options: [...answers] };
}

type DrawnRound = RoundParameters & { answerOptions: AnswerId[]; correctAnswerId: AnswerId };

function drawRound(skill: EarTrainingSkillId, difficulty: EarTrainingDifficultyId, random: RandomSource): DrawnRound {
  const table = DIFFICULTIES[difficulty];
  switch (skill) {
    case "eq": {
      const frequencyHz = pick(table.eqFrequencies, random);
      const gainDb = sign(random) * table.eqGainDb;
      return { skill, frequencyHz, gainDb, answerOptions: ["boost", "cut"], correctAnswerId: gainDb > 0 ? "boost" : "cut" };
    }
    case "gain": {
      const gainDb = sign(random) * table.gainDb;
      return { skill, gainDb, answerOptions: ["louder", "quieter"], correctAnswerId: gainDb > 0 ? "louder" : "quieter" };
    }
    case "pan": {
      const position = Math.floor(random() * table.panValues.length);
      return {
        skill,
        pan: table.panValues[position] as number,
        answerOptions: [...table.panAnswers],
        correctAnswerId: table.panAnswers[position] as AnswerId,
      };
    }
    case "filter": {
      const filterType = random() < 0.5 ? "low-pass" : "high-pass";
      const cutoffHz = pick(filterType === "low-pass" ? table.lowPassCutoffsHz : table.highPassCutoffsHz, random);
      return { skill, filterType, cutoffHz, answerOptions: ["low-pass", "high-pass"], correctAnswerId: filterType };
    }
    case "compression-ratio": {
      const drawn = pickOfTwo(table.compressionRatios, ["gentle", "strong"], random);
      return { skill, ratio: drawn.value, thresholdDb: -20, answerOptions: drawn.options, correctAnswerId: drawn.answer };
    }
    case "compression-attack": {
      const drawn = pickOfTwo(table.compressionAttacks, ["fast", "slow"], random);
      return { skill, attackSeconds: drawn.value, answerOptions: drawn.options, correctAnswerId: drawn.answer };
    }
    case "compression-release": {
      const drawn = pickOfTwo(table.compressionReleases, ["fast", "slow"], random);
      return { skill, releaseSeconds: drawn.value, answerOptions: drawn.options, correctAnswerId: drawn.answer };
    }
    case "distortion": {
      const drawn = pickOfTwo(table.distortionDrives, ["light-drive", "heavy-drive"], random);
      return { skill, drive: drawn.value, answerOptions: drawn.options, correctAnswerId: drawn.answer };
    }
    case "delay": {
      const drawn = pickOfTwo(table.delayTimes, ["short-delay", "long-delay"], random);
      return { skill, delaySeconds: drawn.value, answerOptions: drawn.options, correctAnswerId: drawn.answer };
    }
    case "reverb": {
      const drawn = pickOfTwo(table.reverbDecays, ["room", "hall"], random);
      return { skill, decaySeconds: drawn.value, answerOptions: drawn.options, correctAnswerId: drawn.answer };
    }
  }
}

/** One session: the same seed, course, difficulty and focus order always give the same rounds. */
export function createTrainingSession(
  difficulty: EarTrainingDifficultyId,
  seed: number,
  course: EarTrainingCourseId = "fundamentals",
  focusOrder: readonly EarTrainingSkillId[] = [],
): TrainingSessionPlan {
  const sessionSeed = normalizeSeed(seed);
  const random = createXorshift(sessionSeed);
  const skills = skillSequence(COURSE_SKILLS[course], sessionRoundCount(course, difficulty), focusOrder, random);
  const rounds = skills.map((skill, index): ExerciseRound => {
    const drawn = drawRound(skill, difficulty, random);
    return {
      ...drawn,
      id: `${sessionSeed}-${difficulty}-${index + 1}-${skill}`,
      seed: normalizeSeed(sessionSeed + (index + 1) * ROUND_SEED_STEP),
      difficulty,
    };
  });
  return { sessionVersion: 2, seed: sessionSeed, course, difficulty, rounds };
}

/** The single round of the onboarding tour: B sits hard right. */
export function createOnboardingRound(): ExerciseRound {
  return {
    id: "onboarding-pan-right",
    seed: 271,
    difficulty: "starter",
    skill: "pan",
    pan: 1,
    answerOptions: ["hard-left", "center", "hard-right"],
    correctAnswerId: "hard-right",
  };
}
