import { describe, expect, it } from "vitest";
import { fundamentals, progress, session } from "./earTrainingFixtures";
import {
  appendSessionLocally,
  buildSessionRecord,
  nextFocusSkill,
  rankFocusSkills,
  recommendCourse,
  summarizeCourseProgress,
} from "./progressSummaries";
import { sessionMinutes } from "./trainingCatalog";

describe("summarizeCourseProgress", () => {
  it("sums the sessions of one course only, per skill in table order", () => {
    const stored = progress(
      fundamentals([1, 2], [2, 2], [0, 2]),
      session("dynamics-effects", [{ skill: "reverb", correct: 5, total: 5 }]),
      fundamentals([2, 2], [1, 3], [3, 3]),
    );
    expect(summarizeCourseProgress(stored, "fundamentals")).toEqual({
      sessionCount: 2,
      correct: 9,
      total: 14,
      accuracy: 9 / 14,
      bySkill: [
        { skill: "eq", correct: 3, total: 4, accuracy: 0.75 },
        { skill: "gain", correct: 3, total: 5, accuracy: 0.6 },
        { skill: "pan", correct: 3, total: 5, accuracy: 0.6 },
      ],
    });
  });
});

describe("rankFocusSkills and the next focus", () => {
  it.each([
    ["nothing stored keeps table order", progress(), ["eq", "gain", "pan"], "eq"],
    ["lower accuracy first", progress(fundamentals([2, 2], [1, 2], [0, 2])), ["pan", "gain", "eq"], "pan"],
    ["equal accuracy: fewer rounds first", progress(fundamentals([2, 4], [1, 2], [3, 3])), ["gain", "eq", "pan"], "gain"],
    ["untrained skills before trained ones", progress(fundamentals([0, 3], [0, 0], [3, 3])), ["gain", "eq", "pan"], "eq"],
    ["full ties keep table order", progress(fundamentals([1, 2], [1, 2], [1, 2])), ["eq", "gain", "pan"], "eq"],
  ] as const)("%s", (_name, stored, order, focus) => {
    expect(rankFocusSkills(stored, "fundamentals")).toEqual(order);
    expect(nextFocusSkill(stored, "fundamentals")).toBe(focus);
  });

  it("starts an untouched course at its first skill", () => {
    expect(nextFocusSkill(progress(fundamentals([1, 2], [1, 2], [1, 2])), "dynamics-effects")).toBe("filter");
  });
});

describe("recommendCourse", () => {
  const advanced = (correct: number, total: number) =>
    session("dynamics-effects", [{ skill: "delay", correct, total }]);

  it.each([
    ["nothing stored", progress(), "fundamentals"],
    ["only fundamentals stored", progress(fundamentals([2, 2], [2, 2], [2, 2])), "dynamics-effects"],
    ["only dynamics stored", progress(advanced(1, 5)), "fundamentals"],
    ["dynamics weaker", progress(fundamentals([2, 2], [1, 2], [2, 2]), advanced(3, 6)), "dynamics-effects"],
    ["fundamentals weaker", progress(fundamentals([0, 2], [1, 2], [2, 2]), advanced(5, 6)), "fundamentals"],
    ["a tie goes to fundamentals", progress(fundamentals([1, 2], [1, 2], [1, 2]), advanced(3, 6)), "fundamentals"],
  ] as const)("%s: %s", (_name, stored, expected) => {
    expect(recommendCourse(stored)).toBe(expected);
  });
});

describe("records", () => {
  it("builds the stored record from a summary, without accuracies", () => {
    const record = buildSessionRecord(
      "fundamentals",
      "precise",
      {
        correct: 7,
        total: 10,
        accuracy: 0.7,
        bySkill: [
          { skill: "eq", correct: 3, total: 4, accuracy: 0.75 },
          { skill: "gain", correct: 2, total: 3, accuracy: 2 / 3 },
          { skill: "pan", correct: 2, total: 3, accuracy: 2 / 3 },
        ],
      },
      new Date(1_790_000_000_123),
    );
    expect(record).toEqual({
      completedAtMs: 1_790_000_000_123,
      course: "fundamentals",
      difficulty: "precise",
      correct: 7,
      total: 10,
      bySkill: [
        { skill: "eq", correct: 3, total: 4 },
        { skill: "gain", correct: 2, total: 3 },
        { skill: "pan", correct: 2, total: 3 },
      ],
    });
  });

  it("keeps the newest 24 sessions locally", () => {
    let stored = progress();
    for (let i = 1; i <= 25; i += 1) {
      stored = appendSessionLocally(stored, { ...fundamentals([1, 2], [1, 2], [1, 2]), completedAtMs: i });
    }
    expect(stored.progressVersion).toBe(1);
    expect(stored.sessions.map((entry) => entry.completedAtMs)).toEqual(Array.from({ length: 24 }, (_, i) => i + 2));
  });

  it.each([
    [6, 4],
    [10, 6],
    [8, 5],
    [1, 3],
    [0, 3],
  ])("estimates %s rounds as %s minutes", (rounds, minutes) => {
    expect(sessionMinutes(rounds)).toBe(minutes);
  });
});
