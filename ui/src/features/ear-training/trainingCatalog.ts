// Courses, skills and the difficulty table the exercises are drawn from.
import {
  courseSkillIds,
  earTrainingCourseIdSchema,
  earTrainingDifficultyIdSchema,
  type EarTrainingCourseId,
  type EarTrainingDifficultyId,
  type EarTrainingSkillId,
} from "../../records/earTraining";

export const COURSE_ORDER: readonly EarTrainingCourseId[] = earTrainingCourseIdSchema.options;
export const DIFFICULTY_ORDER: readonly EarTrainingDifficultyId[] = earTrainingDifficultyIdSchema.options;

/** Each course's skills in table order, which is also the order of skill summaries. */
export const COURSE_SKILLS: Readonly<Record<EarTrainingCourseId, readonly EarTrainingSkillId[]>> = courseSkillIds;

export type PanAnswerId = "hard-left" | "left" | "center" | "right" | "hard-right";

/** Two values of one skill: the first answer's and the second's. */
export type ValuePair = readonly [number, number];

export interface DifficultySettings {
  fundamentalRoundCount: number;
  advancedRoundCount: number;
  eqFrequencies: readonly number[];
  eqGainDb: number;
  gainDb: number;
  panValues: readonly number[];
  panAnswers: readonly PanAnswerId[];
  lowPassCutoffsHz: readonly number[];
  highPassCutoffsHz: readonly number[];
  /** gentle, strong */
  compressionRatios: ValuePair;
  /** fast, slow (seconds) */
  compressionAttacks: ValuePair;
  /** fast, slow (seconds) */
  compressionReleases: ValuePair;
  /** light, heavy */
  distortionDrives: ValuePair;
  /** short, long (seconds) */
  delayTimes: ValuePair;
  /** room, hall (seconds) */
  reverbDecays: ValuePair;
}

const ALL_PAN_ANSWERS: readonly PanAnswerId[] = ["hard-left", "left", "center", "right", "hard-right"];

export const DIFFICULTIES: Readonly<Record<EarTrainingDifficultyId, DifficultySettings>> = {
  starter: {
    fundamentalRoundCount: 6,
    advancedRoundCount: 8,
    eqFrequencies: [250, 2000],
    eqGainDb: 7,
    gainDb: 4,
    panValues: [-1, 0, 1],
    panAnswers: ["hard-left", "center", "hard-right"],
    lowPassCutoffsHz: [900, 1400],
    highPassCutoffsHz: [300, 500],
    compressionRatios: [2, 8],
    compressionAttacks: [0.002, 0.05],
    compressionReleases: [0.06, 0.45],
    distortionDrives: [1.8, 6],
    delayTimes: [0.075, 0.3],
    reverbDecays: [0.35, 1.5],
  },
  standard: {
    fundamentalRoundCount: 8,
    advancedRoundCount: 9,
    eqFrequencies: [125, 500, 2000, 6000],
    eqGainDb: 5,
    gainDb: 2.5,
    panValues: [-1, -0.5, 0, 0.5, 1],
    panAnswers: ALL_PAN_ANSWERS,
    lowPassCutoffsHz: [1400, 2200],
    highPassCutoffsHz: [220, 400],
    compressionRatios: [2.5, 6],
    compressionAttacks: [0.004, 0.035],
    compressionReleases: [0.09, 0.34],
    distortionDrives: [2.2, 5],
    delayTimes: [0.11, 0.27],
    reverbDecays: [0.5, 1.25],
  },
  precise: {
    fundamentalRoundCount: 10,
    advancedRoundCount: 10,
    eqFrequencies: [125, 250, 500, 2000, 4000, 6000],
    eqGainDb: 3,
    gainDb: 1.5,
    panValues: [-0.75, -0.25, 0, 0.25, 0.75],
    panAnswers: ALL_PAN_ANSWERS,
    lowPassCutoffsHz: [1800, 2800],
    highPassCutoffsHz: [160, 300],
    compressionRatios: [3, 5],
    compressionAttacks: [0.008, 0.025],
    compressionReleases: [0.13, 0.27],
    distortionDrives: [2.8, 4.2],
    delayTimes: [0.15, 0.23],
    reverbDecays: [0.65, 1.05],
  },
};

export function sessionRoundCount(course: EarTrainingCourseId, difficulty: EarTrainingDifficultyId): number {
  const settings = DIFFICULTIES[difficulty];
  return course === "fundamentals" ? settings.fundamentalRoundCount : settings.advancedRoundCount;
}

/** The estimate on the session card: about 36 s a round, never under 3 minutes. */
export function sessionMinutes(roundCount: number): number {
  return Math.max(3, Math.ceil(roundCount * 0.6));
}
