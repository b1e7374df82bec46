// Generated sessions, rounds, answers and rendered pairs: kept in memory only.
import type { PanAnswerId } from "./trainingCatalog";
import type { EarTrainingCourseId, EarTrainingDifficultyId, EarTrainingSkillId } from "../../records/earTraining";

export type AnswerId =
  | "boost"
  | "cut"
  | "louder"
  | "quieter"
  | PanAnswerId
  | "low-pass"
  | "high-pass"
  | "gentle"
  | "strong"
  | "fast"
  | "slow"
  | "light-drive"
  | "heavy-drive"
  | "short-delay"
  | "long-delay"
  | "room"
  | "hall";

export type FilterType = "low-pass" | "high-pass";

/** What B does to A, by skill. */
export type RoundParameters =
  | { skill: "eq"; frequencyHz: number; gainDb: number }
  | { skill: "gain"; gainDb: number }
  | { skill: "pan"; pan: number }
  | { skill: "filter"; filterType: FilterType; cutoffHz: number }
  | { skill: "compression-ratio"; ratio: number; thresholdDb: number }
  | { skill: "compression-attack"; attackSeconds: number }
  | { skill: "compression-release"; releaseSeconds: number }
  | { skill: "distortion"; drive: number }
  | { skill: "delay"; delaySeconds: number }
  | { skill: "reverb"; decaySeconds: number };

export type ExerciseRound = RoundParameters & {
  id: string;
  /** Seed of the round's source sound. */
  seed: number;
  difficulty: EarTrainingDifficultyId;
  answerOptions: AnswerId[];
  correctAnswerId: AnswerId;
};

export interface TrainingSessionPlan {
  sessionVersion: 2;
  seed: number;
  course: EarTrainingCourseId;
  difficulty: EarTrainingDifficultyId;
  rounds: ExerciseRound[];
}

export interface RoundAnswer {
  roundId: string;
  skill: EarTrainingSkillId;
  selectedAnswerId: AnswerId;
  correctAnswerId: AnswerId;
  isCorrect: boolean;
}

export interface SkillSummary {
  skill: EarTrainingSkillId;
  correct: number;
  total: number;
  accuracy: number;
}

export interface SessionSummary {
  correct: number;
  total: number;
  accuracy: number;
  bySkill: SkillSummary[];
}

export interface ExerciseClip {
  samples: Float32Array;
  /** -1 (left) .. 1 (right) */
  pan: number;
}

export interface ExercisePair {
  sampleRate: number;
  a: ExerciseClip;
  b: ExerciseClip;
}

export type PlaybackTarget = "a" | "b" | "pair";
