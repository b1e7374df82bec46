import { describe, expect, it } from "vitest";
import type { CreativeBriefDraft } from "../../records/creative";
import { briefChangeDropsPlan } from "./ProjectDirectionTab";
import type { TrackProject } from "../../records/projects";

const brief = (directionId: string) => ({ directionId }) as unknown as CreativeBriefDraft;
const plan = {} as NonNullable<TrackProject["productionPlan"]>;

describe("briefChangeDropsPlan", () => {
  it.each([
    ["no plan: nothing to lose", { creativeBrief: brief("a"), productionPlan: null }, brief("b"), false],
    ["same brief again keeps the plan", { creativeBrief: brief("a"), productionPlan: plan }, brief("a"), false],
    ["another brief drops the plan", { creativeBrief: brief("a"), productionPlan: plan }, brief("b"), true],
    ["clearing the brief drops the plan", { creativeBrief: brief("a"), productionPlan: plan }, null, true],
  ])("%s", (_name, project, next, expected) => {
    expect(briefChangeDropsPlan(project, next)).toBe(expected);
  });
});
