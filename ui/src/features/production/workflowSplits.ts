// Workflow splits for one or two DAWs, and the checked assembly of a profile from its fields.
import { findIntentOption } from "./productionOptionsCatalog";
import { assertProfileShape } from "./profileChecks";
import type { ProductionDawId, ProjectIntent, WorkflowArea, WorkflowSplit } from "../../records/production";

export function requiredWorkflowAreas(intent: string): WorkflowArea[] {
  const option = findIntentOption(intent);
  if (!option) {
    throw new Error(`Unknown project intent: ${intent}.`);
  }
  return [...option.requiredWorkflowAreas];
}

export function singleDawSplit(intent: ProjectIntent, dawId: ProductionDawId): WorkflowSplit {
  return { assignments: [{ dawId, areas: requiredWorkflowAreas(intent) }] };
}

export function twoDawSplit(
  intent: ProjectIntent,
  primaryDawId: ProductionDawId,
  secondaryDawId: ProductionDawId,
  secondaryAreas: readonly WorkflowArea[],
): WorkflowSplit {
  if (primaryDawId === secondaryDawId) {
    throw new Error("Primary and secondary DAWs must be different.");
  }
  const required = requiredWorkflowAreas(intent);
  const unique = new Set(secondaryAreas).size === secondaryAreas.length;
  if (secondaryAreas.length === 0 || !unique || secondaryAreas.some((area) => !required.includes(area))) {
    throw new Error("Secondary DAW areas must be unique, applicable and non-empty.");
  }
  const primaryAreas = required.filter((area) => !secondaryAreas.includes(area));
  if (primaryAreas.length === 0) {
    throw new Error("Primary DAW must own at least one workflow area.");
  }
  return {
    assignments: [
      { dawId: primaryDawId, areas: primaryAreas },
      { dawId: secondaryDawId, areas: [...secondaryAreas] },
    ],
  };
}

export interface ProfileCoreFields {
  projectIntent: ProjectIntent;
  productionStage: string;
  workflowSplit: WorkflowSplit;
  pluginBudget: string;
}

/** The fields with profile version 1 in front, checked; throws the shape check's error. */
export function completeProfile<F extends ProfileCoreFields>(fields: F): { profileVersion: 1 } & F {
  const profile = { profileVersion: 1 as const, ...fields };
  assertProfileShape(profile);
  return profile;
}
