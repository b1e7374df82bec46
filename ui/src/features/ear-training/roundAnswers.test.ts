import { describe, expect, it } from "vitest";
import { evaluateRoundAnswer, summarizeRoundAnswers } from "./roundAnswers";
import { createOnboardingRound, createTrainingSession } from "./sessionGenerator";

describe("evaluateRoundAnswer", () => {
  const round = createOnboardingRound();

  it("marks an answer right only when it is the correct one", () => {
    expect(evaluateRoundAnswer(round, "hard-right")).toEqual({
      roundId: "onboarding-pan-right",
      skill: "pan",
      selectedAnswerId: "hard-right",
      correctAnswerId: "hard-right",
      isCorrect: true,
    });
    expect(evaluateRoundAnswer(round, "center").isCorrect).toBe(false);
  });

  it("refuses an answer the round does not offer", () => {
    expect(() => evaluateRoundAnswer(round, "left")).toThrow("Answer is not available for round onboarding-pan-right.");
  });
});

describe("summarizeRoundAnswers", () => {
  it("counts per skill of the course in table order, with zeros for skills not asked", () => {
    const plan = createTrainingSession("starter", 27072026, "dynamics-effects");
    const answers = plan.rounds.slice(0, 3).map((round, index) =>
      evaluateRoundAnswer(round, index === 0 ? round.correctAnswerId : (round.answerOptions.find((id) => id !== round.correctAnswerId) ?? "boost")),
    );
    const summary = summarizeRoundAnswers(answers, "dynamics-effects");
    expect(summary).toMatchObject({ correct: 1, total: 3, accuracy: 1 / 3 });
    expect(summary.bySkill.map((entry) => entry.skill)).toEqual([
      "filter",
      "compression-ratio",
      "compression-attack",
      "compression-release",
      "distortion",
      "delay",
      "reverb",
    ]);
    // The first three rounds of this session: compression-release (right), filter, delay (wrong)
    expect(summary.bySkill.filter((entry) => entry.total > 0)).toEqual([
      { skill: "filter", correct: 0, total: 1, accuracy: 0 },
      { skill: "compression-release", correct: 1, total: 1, accuracy: 1 },
      { skill: "delay", correct: 0, total: 1, accuracy: 0 },
    ]);
  });

  it("gives zero accuracy to an empty session", () => {
    expect(summarizeRoundAnswers([])).toEqual({
      correct: 0,
      total: 0,
      accuracy: 0,
      bySkill: [
        { skill: "eq", correct: 0, total: 0, accuracy: 0 },
        { skill: "gain", correct: 0, total: 0, accuracy: 0 },
        { skill: "pan", correct: 0, total: 0, accuracy: 0 },
      ],
    });
  });
});
