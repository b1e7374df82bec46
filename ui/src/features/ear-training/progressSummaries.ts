// What the Training section shows and suggests from the stored sessions.
import { COURSE_SKILLS } from "./trainingCatalog";
import type { SessionSummary, SkillSummary } from "./exerciseTypes";
import type {
  EarTrainingCourseId,
  EarTrainingDifficultyId,
  EarTrainingProgress,
  EarTrainingSessionRecord,
  EarTrainingSkillId,
} from "../../records/earTraining";

export const MAX_STORED_SESSIONS = 24;

export interface CourseProgress {
  sessionCount: number;
  correct: number;
  total: number;
  accuracy: number;
  bySkill: SkillSummary[];
}

function ratio(correct: number, total: number): number {
  return total === 0 ? 0 : correct / total;
}

export function summarizeCourseProgress(progress: EarTrainingProgress, course: EarTrainingCourseId): CourseProgress {
  const sessions = progress.sessions.filter((session) => session.course === course);
  const correct = sessions.reduce((sum, session) => sum + session.correct, 0);
  const total = sessions.reduce((sum, session) => sum + session.total, 0);
  const bySkill = COURSE_SKILLS[course].map((skill) => {
    let skillCorrect = 0;
    let skillTotal = 0;
    for (const session of sessions) {
      for (const entry of session.bySkill) {
        if (entry.skill === skill) {
          skillCorrect += entry.correct;
          skillTotal += entry.total;
        }
      }
    }
    return { skill, correct: skillCorrect, total: skillTotal, accuracy: ratio(skillCorrect, skillTotal) };
  });
  return { sessionCount: sessions.length, correct, total, accuracy: ratio(correct, total), bySkill };
}

/** Untrained skills first, then the least accurate; equal accuracy puts the less practised first. */
export function rankFocusSkills(progress: EarTrainingProgress, course: EarTrainingCourseId): EarTrainingSkillId[] {
  const skills = summarizeCourseProgress(progress, course).bySkill;
  return [...skills]
    .sort((left, right) => {
      if (left.total === 0 || right.total === 0) {
        return left.total - right.total;
      }
      return left.accuracy - right.accuracy || left.total - right.total;
    })
    .map((summary) => summary.skill);
}

/** The skill the landing view suggests: the weakest one already trained, else the course's first. */
export function nextFocusSkill(progress: EarTrainingProgress, course: EarTrainingCourseId): EarTrainingSkillId {
  const totals = new Map(summarizeCourseProgress(progress, course).bySkill.map((s) => [s.skill, s.total]));
  return (
    rankFocusSkills(progress, course).find((skill) => (totals.get(skill) ?? 0) > 0) ??
    (COURSE_SKILLS[course][0] as EarTrainingSkillId)
  );
}

export function recommendCourse(progress: EarTrainingProgress): EarTrainingCourseId {
  const fundamentals = summarizeCourseProgress(progress, "fundamentals");
  if (fundamentals.sessionCount === 0) {
    return "fundamentals";
  }
  const advanced = summarizeCourseProgress(progress, "dynamics-effects");
  if (advanced.sessionCount === 0) {
    return "dynamics-effects";
  }
  return advanced.accuracy < fundamentals.accuracy ? "dynamics-effects" : "fundamentals";
}

export function buildSessionRecord(
  course: EarTrainingCourseId,
  difficulty: EarTrainingDifficultyId,
  summary: SessionSummary,
  now: Date,
): EarTrainingSessionRecord {
  return {
    completedAtMs: now.getTime(),
    course,
    difficulty,
    correct: summary.correct,
    total: summary.total,
    bySkill: summary.bySkill.map(({ skill, correct, total }) => ({ skill, correct, total })),
  };
}

/** Outside the desktop shell the progress lives in memory, with the same 24-session window. */
export function appendSessionLocally(
  progress: EarTrainingProgress,
  record: EarTrainingSessionRecord,
): EarTrainingProgress {
  return { progressVersion: 1, sessions: [...progress.sessions, record].slice(-MAX_STORED_SESSIONS) };
}
