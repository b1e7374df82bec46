// The ear-training progress as the core keeps and answers it.
import { z } from "zod";

/** Each course's skills in table order; the skill ids are all of them. */
export const courseSkillIds = {
  fundamentals: ["eq", "gain", "pan"],
  "dynamics-effects": [
    "filter",
    "compression-ratio",
    "compression-attack",
    "compression-release",
    "distortion",
    "delay",
    "reverb",
  ],
} as const;

export const earTrainingSkillIdSchema = z.enum([...courseSkillIds.fundamentals, ...courseSkillIds["dynamics-effects"]]);
export type EarTrainingSkillId = z.infer<typeof earTrainingSkillIdSchema>;

export const earTrainingCourseIdSchema = z.enum(["fundamentals", "dynamics-effects"]);
export type EarTrainingCourseId = z.infer<typeof earTrainingCourseIdSchema>;

export const earTrainingDifficultyIdSchema = z.enum(["starter", "standard", "precise"]);
export type EarTrainingDifficultyId = z.infer<typeof earTrainingDifficultyIdSchema>;

const count = z.int().nonnegative();

export const earTrainingSkillRecordSchema = z.strictObject({
  skill: earTrainingSkillIdSchema,
  correct: count,
  total: count,
});
export type EarTrainingSkillRecord = z.infer<typeof earTrainingSkillRecordSchema>;

export const earTrainingSessionRecordSchema = z.strictObject({
  completedAtMs: count,
  course: earTrainingCourseIdSchema,
  difficulty: earTrainingDifficultyIdSchema,
  correct: count,
  total: count,
  bySkill: z.array(earTrainingSkillRecordSchema),
});
export type EarTrainingSessionRecord = z.infer<typeof earTrainingSessionRecordSchema>;

export const earTrainingProgressSchema = z.strictObject({
  progressVersion: z.literal(1),
  sessions: z.array(earTrainingSessionRecordSchema),
});
export type EarTrainingProgress = z.infer<typeof earTrainingProgressSchema>;

export const EMPTY_PROGRESS: EarTrainingProgress = { progressVersion: 1, sessions: [] };
