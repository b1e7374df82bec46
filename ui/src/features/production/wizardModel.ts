// The planner wizard's answers and the rules that turn them into a profile and back.
import { completeProfile, requiredWorkflowAreas, singleDawSplit, twoDawSplit } from "./workflowSplits";
import { isUsableProfile } from "./profileChecks";
import {
  NAMED_DAW_IDS,
  type ExperienceLevel,
  type MaterialReadiness,
  type PluginBudget,
  type ProductionDawId,
  type ProductionProfile,
  type ProductionStage,
  type ProjectIntent,
  type WorkflowArea,
} from "../../records/production";

export interface ProductionWizardAnswers {
  projectIntent?: ProjectIntent;
  productionStage?: ProductionStage;
  primaryDawId?: ProductionDawId;
  secondaryDawId?: ProductionDawId;
  secondaryAreas: WorkflowArea[];
  pluginBudget?: PluginBudget;
  experienceLevel?: ExperienceLevel;
  materialReadiness?: MaterialReadiness;
}

export type WizardStep = "intent" | "stage" | "daw" | "split" | "context";
export type DawMode = 1 | 2;

export const EMPTY_ANSWERS: ProductionWizardAnswers = { secondaryAreas: [] };

export function wizardSteps(dawMode: DawMode): WizardStep[] {
  return dawMode === 2 ? ["intent", "stage", "daw", "split", "context"] : ["intent", "stage", "daw", "context"];
}

export function materialChoices(intent: ProjectIntent | undefined): MaterialReadiness[] {
  if (!intent) return ["not-yet"];
  return intent === "beat" || intent === "instrumental"
    ? ["not-yet", "stems"]
    : ["not-yet", "vocal-recordings", "stems", "vocals-and-stems"];
}

const SECOND_DAW_AREAS: readonly WorkflowArea[] = ["vocal-recording", "vocal-editing", "mixing", "mastering", "export"];

/** The second DAW's areas to start from: the later areas of the intent, never all of them. */
export function defaultSecondaryAreas(intent: ProjectIntent | undefined): WorkflowArea[] {
  if (!intent) return [];
  const required = requiredWorkflowAreas(intent);
  const later = SECOND_DAW_AREAS.filter((area) => required.includes(area));
  if (later.length < required.length) return later;
  return required.slice(Math.max(1, Math.floor(required.length / 2)));
}

export function defaultSecondaryDaw(primary: ProductionDawId | undefined): ProductionDawId {
  return NAMED_DAW_IDS.find((dawId) => dawId !== primary)!;
}

export function answersToProfile(answers: ProductionWizardAnswers): ProductionProfile {
  const { projectIntent, productionStage, primaryDawId, pluginBudget, experienceLevel, materialReadiness } = answers;
  if (!projectIntent || !productionStage || !primaryDawId || !pluginBudget || !experienceLevel || !materialReadiness) {
    throw new Error("Production profile is invalid.");
  }
  if (!materialChoices(projectIntent).includes(materialReadiness)) {
    throw new Error("Material readiness does not apply to this project intent.");
  }
  const workflowSplit = answers.secondaryDawId
    ? twoDawSplit(projectIntent, primaryDawId, answers.secondaryDawId, answers.secondaryAreas)
    : singleDawSplit(projectIntent, primaryDawId);
  const profile = completeProfile({ projectIntent, productionStage, workflowSplit, pluginBudget });
  return { ...profile, experienceLevel, materialReadiness };
}

/** A profile object, or JSON text of one, that passes the full check. */
export function usableProfile(value: unknown): ProductionProfile | null {
  let candidate = value;
  if (typeof value === "string") {
    try {
      candidate = JSON.parse(value);
    } catch {
      return null;
    }
  }
  return isUsableProfile(candidate) ? candidate : null;
}

export function profileToAnswers(value: unknown): ProductionWizardAnswers {
  const profile = usableProfile(value);
  if (!profile) throw new Error("Production profile is invalid.");
  const [primary, secondary] = profile.workflowSplit.assignments;
  return {
    projectIntent: profile.projectIntent,
    productionStage: profile.productionStage,
    primaryDawId: primary!.dawId,
    secondaryDawId: secondary?.dawId,
    secondaryAreas: secondary ? [...secondary.areas] : [],
    pluginBudget: profile.pluginBudget,
    experienceLevel: profile.experienceLevel,
    materialReadiness: profile.materialReadiness,
  };
}

export function changeIntent(answers: ProductionWizardAnswers, intent: ProjectIntent, dawMode: DawMode): ProductionWizardAnswers {
  const keepMaterial = answers.materialReadiness && materialChoices(intent).includes(answers.materialReadiness);
  return {
    ...answers,
    projectIntent: intent,
    materialReadiness: answers.materialReadiness === undefined ? undefined : keepMaterial ? answers.materialReadiness : "not-yet",
    secondaryAreas: dawMode === 2 ? defaultSecondaryAreas(intent) : [],
  };
}

export function changePrimaryDaw(answers: ProductionWizardAnswers, dawId: ProductionDawId, dawMode: DawMode): ProductionWizardAnswers {
  if (dawMode === 1) return { ...answers, primaryDawId: dawId, secondaryDawId: undefined };
  const keep = answers.secondaryDawId !== undefined && answers.secondaryDawId !== dawId;
  return { ...answers, primaryDawId: dawId, secondaryDawId: keep ? answers.secondaryDawId : defaultSecondaryDaw(dawId) };
}

export function changeDawMode(answers: ProductionWizardAnswers, dawMode: DawMode): ProductionWizardAnswers {
  if (dawMode === 1) return { ...answers, secondaryDawId: undefined, secondaryAreas: [] };
  const primaryDawId = answers.primaryDawId ?? "fl-studio";
  return {
    ...answers,
    primaryDawId,
    secondaryDawId: defaultSecondaryDaw(primaryDawId),
    secondaryAreas: defaultSecondaryAreas(answers.projectIntent),
  };
}

/** Gives an area to the second DAW (added to its list) or back to the primary. */
export function assignArea(answers: ProductionWizardAnswers, area: WorkflowArea, toSecondary: boolean): ProductionWizardAnswers {
  const without = answers.secondaryAreas.filter((candidate) => candidate !== area);
  return { ...answers, secondaryAreas: toSecondary ? [...without, area] : without };
}

export function splitIsValid(answers: ProductionWizardAnswers, dawMode: DawMode): boolean {
  if (!answers.projectIntent) return false;
  const required = requiredWorkflowAreas(answers.projectIntent);
  if (required.length === 0) return false;
  if (dawMode === 1) return true;
  const owned = answers.secondaryAreas.filter((area) => required.includes(area)).length;
  return owned >= 1 && owned < required.length;
}

export function canContinue(step: WizardStep, answers: ProductionWizardAnswers, dawMode: DawMode): boolean {
  switch (step) {
    case "intent":
      return answers.projectIntent !== undefined;
    case "stage":
      return answers.productionStage !== undefined;
    case "daw":
      return (
        answers.primaryDawId !== undefined &&
        (dawMode === 1 || (answers.secondaryDawId !== undefined && answers.secondaryDawId !== answers.primaryDawId))
      );
    case "split":
      return splitIsValid(answers, dawMode);
    case "context":
      return answers.experienceLevel !== undefined && answers.materialReadiness !== undefined && answers.pluginBudget !== undefined;
  }
}
