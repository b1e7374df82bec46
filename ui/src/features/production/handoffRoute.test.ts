import { describe, expect, it } from "vitest";
import { handoffCopy } from "./handoffCopy";
import { buildHandoffRoute } from "./handoffRoute";
import { beatProfile, vocalProfile } from "./productionFixtures";
import { singleDawSplit, twoDawSplit } from "./workflowSplits";

const runSummary = (profile: Parameters<typeof buildHandoffRoute>[0]) =>
  buildHandoffRoute(profile).runs.map((run) => [run.id, run.afterArea, run.beforeArea]);

describe("handoff route", () => {
  it("gives one DAW a single segment and the delivery after export", () => {
    const route = buildHandoffRoute(beatProfile());
    expect(route.segments).toEqual([{ dawId: "other", areas: ["beat-production", "arrangement", "mixing", "mastering", "export"] }]);
    expect(route.runs).toEqual([
      { id: "delivery-other", kind: "delivery", sourceDawId: "other", destinationDawId: null, afterArea: "export", beforeArea: null },
    ]);
  });

  it("transfers once when the second DAW takes over", () => {
    const profile = vocalProfile({
      workflowSplit: twoDawSplit("full-vocal-track", "fl-studio", "logic-pro", [
        "vocal-recording",
        "vocal-editing",
        "mixing",
        "mastering",
        "export",
      ]),
    });
    expect(runSummary(profile)).toEqual([
      ["transfer-1-fl-studio-logic-pro", "arrangement", "vocal-recording"],
      ["delivery-logic-pro", "export", null],
    ]);
  });

  it("transfers there and back when the second DAW owns a middle area", () => {
    const profile = beatProfile({ workflowSplit: twoDawSplit("beat", "fl-studio", "ableton-live", ["mixing"]) });
    const route = buildHandoffRoute(profile);
    expect(route.segments.map((segment) => segment.dawId)).toEqual(["fl-studio", "ableton-live", "fl-studio"]);
    expect(runSummary(profile)).toEqual([
      ["transfer-1-fl-studio-ableton-live", "arrangement", "mixing"],
      ["transfer-2-ableton-live-fl-studio", "mixing", "mastering"],
      ["delivery-fl-studio", "export", null],
    ]);
  });

  it("delivers from the DAW that owns export even when it is not last", () => {
    const profile = vocalProfile({
      projectIntent: "recording-mix",
      workflowSplit: twoDawSplit("recording-mix", "other", "fl-studio", ["export"]),
    });
    expect(runSummary(profile).at(-1)).toEqual(["delivery-fl-studio", "export", null]);
  });

  it("refuses an unusable profile with its problems", () => {
    expect(() => buildHandoffRoute(beatProfile({ workflowSplit: singleDawSplit("recording-mix", "other") }))).toThrow(
      /^Invalid production profile: workflowSplit\.assignments\.areas: Required workflow area is not assigned: beat-production\.; /,
    );
  });

  it("replaces every placeholder occurrence in the handoff texts", () => {
    expect(handoffCopy("en", "transferTitle", { source: "FL Studio", destination: "Logic Pro" })).toBe("FL Studio → Logic Pro");
    expect(handoffCopy("ru", "boundary", { after: "Аранжировка", before: "Сведение" })).toBe("После «Аранжировка» · перед «Сведение»");
    expect(handoffCopy("en", "checkedCount", { checked: 7, total: 7 })).toBe("7 of 7");
  });
});
