import { describe, expect, it } from "vitest";
import { briefFromRecommendation } from "../creative-direction/briefConversion";
import { boomBapAnswers } from "../creative-direction/creativeFixtures";
import { recommendCreativeDirections } from "../creative-direction/recommendationEngine";
import { findCreativeDirection } from "../creative-direction/directionCatalog";
import {
  attachKnowledge,
  buildProductionPlan,
  creativeAnchor,
  creativeContextFromBrief,
  isPlanCurrent,
  nextThreeActions,
  planProblems,
} from "./planGenerator";
import { beatProfile, vocalProfile } from "./productionFixtures";
import type { ProductionPlan, ProductionProfile, ProductionStage } from "../../records/production";
import { singleDawSplit } from "./workflowSplits";

const brief = briefFromRecommendation(recommendCreativeDirections(boomBapAnswers));

function mutated(plan: ProductionPlan, edit: (copy: Record<string, unknown>) => void): unknown {
  const copy = structuredClone(plan) as unknown as Record<string, unknown>;
  edit(copy);
  return copy;
}

describe("plan generation", () => {
  it("assigns each step to the DAW owning its area, in catalog order", () => {
    const plan = buildProductionPlan(vocalProfile(), null);
    // The stored record's keys in its order: no insight chosen yet is null, as the core writes it.
    expect(Object.keys(plan)).toEqual(["planVersion", "knowledgeCatalogVersion", "sourceProfile", "creativeContext", "steps", "musicalInsight"]);
    expect(plan.creativeContext).toBeNull();
    expect(plan.musicalInsight).toBeNull();
    expect(plan.steps).toHaveLength(27);
    expect(plan.steps.slice(0, 12).every((step) => step.dawId === "fl-studio")).toBe(true);
    expect(plan.steps.slice(12).every((step) => step.dawId === "ableton-live")).toBe(true);
    expect(plan.steps[12]).toEqual({ knowledgeId: "establish-static-balance", workflowArea: "mixing", dawId: "ableton-live" });
    expect(planProblems(plan)).toEqual([]);
    expect(plan.sourceProfile.workflowSplit).not.toBe(vocalProfile().workflowSplit);
  });

  it("refuses an invalid profile with every problem", () => {
    expect(() => buildProductionPlan(beatProfile({ materialReadiness: "vocals-and-stems" }), null)).toThrow(
      "Invalid production profile: materialReadiness: value does not apply to project intent",
    );
  });

  it("takes the creative context from the brief's foundation choice", () => {
    const context = creativeContextFromBrief(brief);
    expect(context).toEqual({
      briefVersion: 1,
      catalogVersion: 1,
      directionId: brief.choices[0]!.directionId,
      subgenreId: brief.choices[0]!.subgenreId,
    });
    expect(creativeContextFromBrief({ ...brief, briefVersion: 2 })).toBeNull();
    expect(creativeContextFromBrief({ ...brief, choices: brief.choices.slice().reverse() })).toBeNull();
    expect(buildProductionPlan(beatProfile(), brief).creativeContext).toEqual(context);
  });
});

describe("plan checks", () => {
  const plan = buildProductionPlan(vocalProfile(), brief);

  it.each([
    ["an array", () => [], ["plan: expected an object"]],
    [
      "wrong versions and a missing context",
      () => mutated(plan, (copy) => {
        copy.planVersion = 2;
        copy.knowledgeCatalogVersion = 0;
        delete copy.creativeContext;
      }),
      ["planVersion: unsupported version", "knowledgeCatalogVersion: unsupported version", "creativeContext: expected an object or null"],
    ],
    [
      "a bad source profile and too few steps",
      () => mutated(plan, (copy) => {
        (copy.sourceProfile as Record<string, unknown>).experienceLevel = "guru";
        copy.steps = [];
      }),
      ["sourceProfile.experienceLevel: unknown value", "steps: expected 3-48 entries"],
    ],
    [
      "an unknown direction",
      () => mutated(plan, (copy) => void (copy.creativeContext = { briefVersion: 2, catalogVersion: 9, directionId: "polka", subgenreId: null })),
      ["creativeContext.briefVersion: unsupported version", "creativeContext.catalogVersion: unsupported version", "creativeContext.directionId: unknown direction"],
    ],
    [
      "an unknown subgenre and a bad insight",
      () => mutated(plan, (copy) => {
        (copy.creativeContext as Record<string, unknown>).subgenreId = "polka";
        copy.musicalInsight = { sourceHistoryEntryId: " ".repeat(3), styleCueId: "wobble" };
      }),
      ["creativeContext.subgenreId: unknown subgenre", "musicalInsight.sourceHistoryEntryId: invalid history entry ID", "musicalInsight.styleCueId: unknown style cue"],
    ],
    [
      "a step moved to the other DAW",
      () => mutated(plan, (copy) => void ((copy.steps as Record<string, unknown>[])[0]!.dawId = "ableton-live")),
      ["steps: plan does not match the source profile and catalog"],
    ],
    [
      "an over-long insight id",
      () => mutated(plan, (copy) => void (copy.musicalInsight = { sourceHistoryEntryId: "h".repeat(257), styleCueId: "dense-motion" })),
      ["musicalInsight.sourceHistoryEntryId: invalid history entry ID"],
    ],
  ])("finds %s", (_name, make, problems) => {
    expect(planProblems(make())).toEqual(problems);
  });

  it("accepts a chosen insight, a null one and a missing one, as the core reads them", () => {
    expect(planProblems({ ...plan, musicalInsight: { sourceHistoryEntryId: "h-1", styleCueId: "steady-energy" } })).toEqual([]);
    expect(planProblems({ ...plan, musicalInsight: null })).toEqual([]);
    expect(planProblems(mutated(plan, (copy) => void delete copy.musicalInsight))).toEqual([]);
  });

  it("keeps a plan current only for the same profile text and brief", () => {
    const withoutBrief = buildProductionPlan(vocalProfile(), null);
    expect(isPlanCurrent(withoutBrief, vocalProfile(), brief)).toBe(true);
    expect(isPlanCurrent(withoutBrief, vocalProfile(), null)).toBe(true);
    expect(isPlanCurrent(plan, vocalProfile(), brief)).toBe(true);
    expect(isPlanCurrent(plan, vocalProfile(), null)).toBe(false);
    expect(isPlanCurrent(plan, vocalProfile({ productionStage: "mixing" }), brief)).toBe(false);
    const reordered = { ...vocalProfile() } as Partial<ProductionProfile>;
    const stage = reordered.productionStage;
    delete reordered.productionStage;
    expect(isPlanCurrent(plan, { ...reordered, productionStage: stage } as ProductionProfile, brief)).toBe(false);
  });
});

describe("plan reading", () => {
  const ids = (profile: ProductionProfile) =>
    nextThreeActions(buildProductionPlan(profile, null)).map((step) => step.knowledgeId);
  const recordingMix = (stage: ProductionStage) =>
    vocalProfile({ projectIntent: "recording-mix", productionStage: stage, workflowSplit: singleDawSplit("recording-mix", "logic-pro") });

  it.each([
    [recordingMix("idea"), ["prepare-recording-session", "capture-lead-performance", "capture-supporting-takes"]],
    [recordingMix("mastering"), ["prepare-premaster", "control-final-dynamics", "verify-translation"]],
    [beatProfile({ productionStage: "recording" }), ["establish-static-balance", "control-low-end-and-space", "build-mix-buses"]],
    [vocalProfile({ productionStage: "export" }), ["set-export-format", "render-deliverables", "verify-exported-files"]],
  ])("picks the next three actions by stage (%#)", (profile, expected) => {
    expect(ids(profile)).toEqual(expected);
  });

  it("attaches entries and refuses unknown knowledge ids", () => {
    const plan = buildProductionPlan(beatProfile(), null);
    expect(attachKnowledge(plan)[0]!.entry.title.en).toBe("Prepare the working session");
    const broken = { ...plan, steps: [{ ...plan.steps[0]!, knowledgeId: "sing-louder" }] };
    expect(() => attachKnowledge(broken)).toThrow("Unknown production knowledge entry: sing-louder.");
  });

  it("summarises the direction as the creative anchor", () => {
    const plan = buildProductionPlan(beatProfile(), brief);
    const direction = findCreativeDirection(plan.creativeContext!.directionId)!;
    const anchor = creativeAnchor(plan, "ru")!;
    expect(anchor.directionName).toBe(direction.name.ru);
    expect(anchor.tempo).toBe(
      `${direction.production.tempo.minBpm}-${direction.production.tempo.maxBpm} BPM · ${direction.production.tempo.feel.ru}`,
    );
    expect(anchor.risk).toBe(direction.production.mixingRisks[0]!.ru);
    expect(creativeAnchor(buildProductionPlan(beatProfile(), null), "en")).toBeNull();
    expect(creativeAnchor({ ...plan, creativeContext: { ...plan.creativeContext!, directionId: "polka" } }, "en")).toBeNull();
  });
});
