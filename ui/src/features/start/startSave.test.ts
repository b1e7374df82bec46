import { describe, expect, it, vi } from "vitest";
import { briefFromRecommendation } from "../creative-direction/briefConversion";
import type { CreativeBriefDraft } from "../../records/creative";
import { findCreativeDirection } from "../creative-direction/directionCatalog";
import { ideaAnswers } from "../creative-direction/randomIdea";
import { recommendCreativeDirections } from "../creative-direction/recommendationEngine";
import { buildProductionPlan } from "../production/planGenerator";
import { beatProfile } from "../production/productionFixtures";
import type { TrackProject } from "../../records/projects";
import { saveStartResult, type StartClient } from "./startSave";
import { projectFixture } from "./startFixtures";

function briefFor(directionId: string): CreativeBriefDraft {
  return briefFromRecommendation(recommendCreativeDirections(ideaAnswers(findCreativeDirection(directionId)!)!));
}

/** A record as a project carries it: the project list types the stored records as plain JSON. */
const stored = (value: unknown) => value as TrackProject["productionProfile"];

const questions = {
  replaceBrief: (name: string) => `replace brief of ${name}`,
  replaceProfile: (name: string) => `replace profile of ${name}`,
};

/** A core stand-in that keeps the project list and records every call in order. */
function fakeClient(initial: TrackProject[], confirmAnswer = true) {
  let projects = [...initial];
  const calls: string[] = [];
  const stored: Record<string, unknown> = {};
  const update = (projectId: string, change: Record<string, unknown>) => {
    projects = projects.map((project) => (project.id === projectId ? ({ ...project, ...change } as TrackProject) : project));
    return projects;
  };
  const client: StartClient = {
    loadProjects: async () => projects,
    loadHistory: async () => [],
    createProject: async (name) => {
      calls.push(`create ${name}`);
      // The new project is not first: the core sorts by its own rule.
      projects = [...projects.slice(0, 1), projectFixture("new", name, 9), ...projects.slice(1)];
      return projects;
    },
    setCreativeBrief: async (projectId, brief) => {
      calls.push(`brief ${projectId}`);
      return update(projectId, { creativeBrief: brief });
    },
    setProductionProfile: async (projectId, profile) => {
      calls.push(`profile ${projectId}`);
      return update(projectId, { productionProfile: profile });
    },
    setProductionPlan: async (projectId, plan) => {
      calls.push(`plan ${projectId}`);
      stored.plan = plan;
      return update(projectId, { productionPlan: plan });
    },
    confirm: vi.fn(async () => confirmAnswer),
  };
  return { client, calls, stored, current: () => projects };
}

describe("saving a Start result to a project", () => {
  const profile = beatProfile();
  const plan = buildProductionPlan(profile, null);

  it("creates the project first and saves into the id that was not there before", async () => {
    const existing = [projectFixture("a", "Alpha", 5), projectFixture("b", "Beta", 4)];
    const { client, calls } = fakeClient(existing);
    const outcome = await saveStartResult(client, existing, { target: "new", name: "  Night Demo  " }, { kind: "direction", brief: briefFor("pop") }, questions);
    expect(calls).toEqual(["create Night Demo", "brief new"]);
    expect(outcome).toMatchObject({ kind: "saved", project: { id: "new", name: "Night Demo" } });
  });

  it("saves the profile before the plan, and the plan carries the target's foundation in the stored key order", async () => {
    const brief = briefFor("trap-drill");
    const existing = [projectFixture("a", "Alpha", 5, { creativeBrief: brief })];
    const { client, calls, stored } = fakeClient(existing);
    await saveStartResult(client, existing, { target: "existing", projectId: "a" }, { kind: "production", profile, plan }, questions);
    expect(calls).toEqual(["profile a", "plan a"]);
    const context = (stored.plan as typeof plan).creativeContext;
    const foundation = brief.choices.find((choice) => choice.role === "foundation")!;
    expect(Object.keys(context ?? {})).toEqual(["briefVersion", "catalogVersion", "directionId", "subgenreId"]);
    expect(context).toEqual({
      briefVersion: brief.briefVersion,
      catalogVersion: brief.catalogVersion,
      directionId: foundation.directionId,
      subgenreId: foundation.subgenreId,
    });
    expect(Object.keys(stored.plan as object)).toEqual(Object.keys(plan));
  });

  it("saves a plan with no creative context to a project without a brief, and only the profile when there is no plan", async () => {
    const planWithContext = { ...plan, creativeContext: { briefVersion: 1, catalogVersion: 1, directionId: "pop", subgenreId: null } };
    const { client, stored } = fakeClient([]);
    await saveStartResult(client, [], { target: "new", name: "Beat" }, { kind: "production", profile, plan: planWithContext }, questions);
    expect((stored.plan as typeof plan).creativeContext).toBeNull();

    const second = fakeClient([projectFixture("a", "Alpha", 5)]);
    await saveStartResult(second.client, second.current(), { target: "existing", projectId: "a" }, { kind: "production", profile, plan: null }, questions);
    expect(second.calls).toEqual(["profile a"]);
  });

  it("asks before replacing a stored brief or profile, and leaves the project alone on no", async () => {
    const existing = [
      projectFixture("a", "Alpha", 5, { creativeBrief: briefFor("pop"), productionProfile: stored(profile) }),
      projectFixture("b", "Beta", 4),
    ];
    for (const result of [{ kind: "direction", brief: briefFor("rock-alternative") }, { kind: "production", profile, plan }] as const) {
      const declined = fakeClient(existing, false);
      expect(await saveStartResult(declined.client, existing, { target: "existing", projectId: "a" }, result, questions)).toEqual({ kind: "kept" });
      expect(declined.calls).toEqual([]);
      expect(declined.client.confirm).toHaveBeenCalledWith(
        result.kind === "direction" ? "replace brief of Alpha" : "replace profile of Alpha",
      );

      const accepted = fakeClient(existing, true);
      const outcome = await saveStartResult(accepted.client, existing, { target: "existing", projectId: "a" }, result, questions);
      expect(outcome.kind).toBe("saved");

      const empty = fakeClient(existing, false);
      await saveStartResult(empty.client, existing, { target: "existing", projectId: "b" }, result, questions);
      expect(empty.client.confirm).not.toHaveBeenCalled();
    }
  });

  it("fails with a reason when the core's answer does not hold the project", async () => {
    const { client } = fakeClient([]);
    const noProfile = { kind: "production", profile: null, plan: null } as const;
    await expect(saveStartResult(client, [], { target: "new", name: "X" }, noProfile, questions)).rejects.toThrow("Production profile is missing");

    const empty: StartClient = { ...client, createProject: async () => [] };
    await expect(saveStartResult(empty, [], { target: "new", name: "X" }, { kind: "direction", brief: briefFor("pop") }, questions)).rejects.toThrow("Project was not created");

    const lost: StartClient = { ...client, setCreativeBrief: async () => [] };
    const existing = [projectFixture("a", "Alpha", 5)];
    await expect(saveStartResult(lost, existing, { target: "existing", projectId: "a" }, { kind: "direction", brief: briefFor("pop") }, questions)).rejects.toThrow("Saved project was not returned");
  });
});
