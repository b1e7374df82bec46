import { describe, expect, it } from "vitest";
import { beatProfile, vocalProfile } from "./productionFixtures";
import { assertProfileShape, profileIssues, profileProblems } from "./profileChecks";
import { completeProfile, requiredWorkflowAreas, singleDawSplit, twoDawSplit } from "./workflowSplits";

const issueRows = (profile: unknown) => profileIssues(profile).map((issue) => [issue.code, issue.path, issue.message]);

describe("profile checks", () => {
  it("accepts the valid profiles the core accepts", () => {
    expect(profileProblems(vocalProfile())).toEqual([]);
    expect(profileProblems(beatProfile())).toEqual([]);
    expect(profileProblems(vocalProfile({ projectIntent: "recording-mix", materialReadiness: "vocal-recordings", workflowSplit: singleDawSplit("recording-mix", "other") }))).toEqual([]);
  });

  it("stops early for a non-object profile, split or assignment list", () => {
    expect(issueRows([])).toEqual([["type", "profile", "Production profile must be an object."]]);
    expect(issueRows({ ...vocalProfile(), profileVersion: 2, workflowSplit: "x" })).toEqual([
      ["version", "profileVersion", "Expected production profile version 1."],
      ["type", "workflowSplit", "Workflow split must be an object."],
    ]);
    expect(issueRows({ ...vocalProfile(), pluginBudget: 3, workflowSplit: { assignments: {} } })).toEqual([
      ["unknown", "pluginBudget", "Unknown value: 3."],
      ["type", "workflowSplit.assignments", "Workflow assignments must be an array."],
    ]);
  });

  it("reports assignment, duplicate and coverage problems with their paths", () => {
    const profile = {
      ...beatProfile(),
      workflowSplit: {
        assignments: [
          { dawId: "fl-studio", areas: ["beat-production", "beat-production", "vocal-recording", "karaoke"] },
          { dawId: "fl-studio", areas: ["arrangement", "mixing", "beat-production"] },
          7,
        ],
      },
    };
    expect(issueRows(profile)).toEqual([
      ["count", "workflowSplit.assignments", "Select between 1 and 2 DAWs."],
      ["duplicate", "workflowSplit.assignments[0].areas[1]", "Duplicate value: beat-production."],
      ["unknown", "workflowSplit.assignments[0].areas[3]", "Unknown value: karaoke."],
      ["type", "workflowSplit.assignments[2]", "Workflow assignment must be an object."],
      ["duplicate", "workflowSplit.assignments.dawId[1]", "Duplicate value: fl-studio."],
      ["duplicate", "workflowSplit.assignments.areas[1]", "Duplicate value: beat-production."],
      ["duplicate", "workflowSplit.assignments.areas[5]", "Duplicate value: beat-production."],
      ["missing", "workflowSplit.assignments.areas", "Required workflow area is not assigned: mastering."],
      ["missing", "workflowSplit.assignments.areas", "Required workflow area is not assigned: export."],
      ["unexpected", "workflowSplit.assignments.areas", "Workflow area does not apply to beat: vocal-recording."],
    ]);
    expect(issueRows({ ...beatProfile(), workflowSplit: { assignments: [{ dawId: "cubase", areas: [] }, { dawId: "other", areas: 1 }] } })).toEqual([
      ["unknown", "workflowSplit.assignments[0].dawId", "Unknown value: cubase."],
      ["empty", "workflowSplit.assignments[0].areas", "Every selected DAW must own at least one workflow area."],
      ["type", "workflowSplit.assignments[1].areas", "Workflow areas must be an array."],
      ...["beat-production", "arrangement", "mixing", "mastering", "export"].map((area) => [
        "missing",
        "workflowSplit.assignments.areas",
        `Required workflow area is not assigned: ${area}.`,
      ]),
    ]);
  });

  it("adds the level and material rules to the full check", () => {
    expect(profileProblems(null)).toEqual(["profile must be an object"]);
    expect(profileProblems(beatProfile({ materialReadiness: "vocals-and-stems" }))).toEqual([
      "materialReadiness: value does not apply to project intent",
    ]);
    expect(profileProblems({ ...beatProfile(), experienceLevel: "guru", materialReadiness: "tapes" })).toEqual([
      "experienceLevel: unknown value",
      "materialReadiness: unknown value",
    ]);
  });

  it("throws one line per issue from the asserting form", () => {
    expect(() => assertProfileShape({ ...beatProfile(), productionStage: "done" })).toThrow(
      "Invalid production profile:\n- productionStage: Unknown value: done.",
    );
  });
});

describe("workflow splits", () => {
  it("gives one DAW every required area and splits two DAWs primary first", () => {
    expect(singleDawSplit("beat", "logic-pro")).toEqual({
      assignments: [{ dawId: "logic-pro", areas: ["beat-production", "arrangement", "mixing", "mastering", "export"] }],
    });
    expect(twoDawSplit("full-vocal-track", "fl-studio", "ableton-live", ["mixing", "mastering", "export"])).toEqual(
      vocalProfile().workflowSplit,
    );
  });

  it.each([
    [["mixing"], "fl-studio", "Primary and secondary DAWs must be different."],
    [["vocal-recording"], "other", "Secondary DAW areas must be unique, applicable and non-empty."],
    [["mixing", "mixing"], "other", "Secondary DAW areas must be unique, applicable and non-empty."],
    [[], "other", "Secondary DAW areas must be unique, applicable and non-empty."],
    [requiredWorkflowAreas("beat"), "other", "Primary DAW must own at least one workflow area."],
  ] as const)("refuses secondary areas %j for DAW %s", (areas, secondary, message) => {
    expect(() => twoDawSplit("beat", "fl-studio", secondary, [...areas])).toThrow(message);
  });

  it("completes checked profiles with version 1 first and refuses unknown intents", () => {
    const profile = completeProfile({
      projectIntent: "beat",
      productionStage: "idea",
      workflowSplit: singleDawSplit("beat", "other"),
      pluginBudget: "stock-only",
    });
    expect(Object.keys(profile)).toEqual(["profileVersion", "projectIntent", "productionStage", "workflowSplit", "pluginBudget"]);
    expect(() => requiredWorkflowAreas("podcast")).toThrow("Unknown project intent: podcast.");
  });
});
