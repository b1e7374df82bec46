// Stored ear-training sessions and progress for the tests, built from per-skill counts.
import type { EarTrainingProgress, EarTrainingSessionRecord, EarTrainingSkillRecord } from "../../records/earTraining";

/** A starter session whose totals are the sums of its skills. */
export function session(course: EarTrainingSessionRecord["course"], bySkill: EarTrainingSkillRecord[], completedAtMs = 1): EarTrainingSessionRecord {
  return {
    completedAtMs,
    course,
    difficulty: "starter",
    correct: bySkill.reduce((sum, entry) => sum + entry.correct, 0),
    total: bySkill.reduce((sum, entry) => sum + entry.total, 0),
    bySkill,
  };
}

export const progress = (...sessions: EarTrainingSessionRecord[]): EarTrainingProgress => ({ progressVersion: 1, sessions });

/** A fundamentals session from [correct, total] of eq, gain and pan. */
export const fundamentals = (eq: [number, number], gain: [number, number], pan: [number, number]) =>
  session("fundamentals", [
    { skill: "eq", correct: eq[0], total: eq[1] },
    { skill: "gain", correct: gain[0], total: gain[1] },
    { skill: "pan", correct: pan[0], total: pan[1] },
  ]);
