import { COURSE_SKILLS } from "./trainingCatalog";
import type { AnswerId, ExerciseRound, RoundAnswer, SessionSummary } from "./exerciseTypes";
import type { EarTrainingCourseId } from "../../records/earTraining";

function ratio(correct: number, total: number): number {
  return total === 0 ? 0 : correct / total;
}

export function evaluateRoundAnswer(round: ExerciseRound, answerId: AnswerId): RoundAnswer {
  if (!round.answerOptions.includes(answerId)) {
    throw new Error(`Answer is not available for round ${round.id}.`);
  }
  return {
    roundId: round.id,
    skill: round.skill,
    selectedAnswerId: answerId,
    correctAnswerId: round.correctAnswerId,
    isCorrect: answerId === round.correctAnswerId,
  };
}

/** Counts per skill of the course, in table order; skills without answers count zero. */
export function summarizeRoundAnswers(
  answers: readonly RoundAnswer[],
  course: EarTrainingCourseId = "fundamentals",
): SessionSummary {
  const correct = answers.filter((answer) => answer.isCorrect).length;
  const bySkill = COURSE_SKILLS[course].map((skill) => {
    const ofSkill = answers.filter((answer) => answer.skill === skill);
    const skillCorrect = ofSkill.filter((answer) => answer.isCorrect).length;
    return { skill, correct: skillCorrect, total: ofSkill.length, accuracy: ratio(skillCorrect, ofSkill.length) };
  });
  return { correct, total: answers.length, accuracy: ratio(correct, answers.length), bySkill };
}
