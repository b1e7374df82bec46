import { describe, expect, it } from "vitest";
import { pickContinueItem } from "./continueItem";
import { checkFixture, projectFixture } from "./startFixtures";

describe("the continue item", () => {
  const project = projectFixture("p1", "Night Demo", 5_000);
  const older = projectFixture("p0", "Old", 1_000);

  it.each([
    { name: "nothing without projects or checks", projects: [], history: [], expected: null },
    { name: "the project when there is no check", projects: [project], history: [], expected: "project:p1" },
    { name: "the check when there is no project", projects: [], history: [checkFixture("h1", "a.wav", 9, 7)], expected: "check:h1" },
    { name: "the newer check", projects: [project, older], history: [checkFixture("h1", "a.wav", 5_001, 7)], expected: "check:h1" },
    { name: "the newer project", projects: [project], history: [checkFixture("h1", "a.wav", 4_999, 7)], expected: "project:p1" },
    { name: "the project on a tie", projects: [project], history: [checkFixture("h1", "a.wav", 5_000, 7)], expected: "project:p1" },
  ])("offers $name", ({ projects, history, expected }) => {
    const item = pickContinueItem(projects, history);
    const found = item === null ? null : item.kind === "project" ? `project:${item.project.id}` : `check:${item.entry.id}`;
    expect(found).toBe(expected);
  });

  it("compares only the first of each list, as both come newest first", () => {
    const item = pickContinueItem([older, project], [checkFixture("h1", "a.wav", 2_000, 7)]);
    expect(item).toEqual({ kind: "check", entry: expect.objectContaining({ id: "h1" }) });
  });
});
