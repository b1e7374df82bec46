// Track plans: generated from a profile and the project's brief, checked the way the core checks
// them, and read back as next actions and a creative anchor.
import { recommendationFromBrief } from "../creative-direction/briefConversion";
import type { CreativeBriefDraft } from "../../records/creative";
import { CreativeDirectionCatalog, findCreativeDirection } from "../creative-direction/directionCatalog";
import { BRIEF_VERSION } from "../creative-direction/recommendationEngine";
import type { Language } from "../../i18n/translate";
import { ProductionKnowledgeCatalog, findKnowledgeEntry, type ProductionKnowledgeEntry } from "./knowledgeCatalog";
import { catalogIssues } from "./knowledgeCatalogChecks";
import {
  MUSICAL_STYLE_CUE_IDS,
  type PlanCreativeContext,
  type PlanStep,
  PRODUCTION_STAGES,
  type ProductionPlan,
  type ProductionProfile,
} from "../../records/production";
import { profileProblems } from "./profileChecks";
import { isOneOf } from "./productionVocabulary";

export const PLAN_VERSION = 1;
export const MIN_PLAN_STEPS = 3;
export const MAX_PLAN_STEPS = 48;
const MAX_HISTORY_ID_LENGTH = 256;

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function copyProfile(profile: ProductionProfile): ProductionProfile {
  const copy = { ...profile };
  copy.workflowSplit = {
    ...profile.workflowSplit,
    assignments: profile.workflowSplit.assignments.map((assignment) => ({ ...assignment, areas: [...assignment.areas] })),
  };
  return copy;
}

export function creativeContextFromBrief(brief: CreativeBriefDraft | null | undefined): PlanCreativeContext | null {
  if (!brief) return null;
  const recommendation = recommendationFromBrief(brief);
  const foundation = recommendation?.recommendations[0];
  if (!recommendation || !foundation) return null;
  return {
    briefVersion: recommendation.briefVersion,
    catalogVersion: recommendation.catalogVersion,
    directionId: foundation.directionId,
    subgenreId: foundation.subgenreId ?? null,
  };
}

function generateSteps(profile: ProductionProfile): PlanStep[] {
  const issues = catalogIssues(ProductionKnowledgeCatalog);
  if (issues.length > 0) {
    throw new Error(
      `Invalid production knowledge catalog: ${issues.map((found) => `${found.path}: ${found.message}`).join("; ")}`,
    );
  }
  return ProductionKnowledgeCatalog.entries
    .filter((entry) => entry.appliesToIntents.includes(profile.projectIntent))
    .map((entry) => {
      const owner = profile.workflowSplit.assignments.find((assignment) => assignment.areas.includes(entry.workflowArea));
      if (!owner) {
        throw new Error(`Workflow area ${entry.workflowArea} has no DAW assignment.`);
      }
      return { knowledgeId: entry.id, workflowArea: entry.workflowArea, dawId: owner.dawId };
    });
}

export function buildProductionPlan(profile: ProductionProfile, brief: CreativeBriefDraft | null): ProductionPlan {
  const problems = profileProblems(profile);
  if (problems.length > 0) {
    throw new Error(`Invalid production profile: ${problems.join("; ")}`);
  }
  const steps = generateSteps(profile);
  return {
    planVersion: 1,
    knowledgeCatalogVersion: 1,
    sourceProfile: copyProfile(profile),
    creativeContext: creativeContextFromBrief(brief),
    steps,
    musicalInsight: null,
  };
}

function creativeContextProblems(context: unknown): string[] {
  if (context === null) return [];
  if (!isObject(context)) return ["creativeContext: expected an object or null"];
  const problems: string[] = [];
  if (context.briefVersion !== BRIEF_VERSION) problems.push("creativeContext.briefVersion: unsupported version");
  if (context.catalogVersion !== CreativeDirectionCatalog.catalogVersion) {
    problems.push("creativeContext.catalogVersion: unsupported version");
  }
  const direction = typeof context.directionId === "string" ? findCreativeDirection(context.directionId) : undefined;
  if (!direction) {
    problems.push("creativeContext.directionId: unknown direction");
    return problems;
  }
  if (context.subgenreId !== null && !direction.subgenres.some((subgenre) => subgenre.id === context.subgenreId)) {
    problems.push("creativeContext.subgenreId: unknown subgenre");
  }
  return problems;
}

function musicalInsightProblems(insight: unknown): string[] {
  if (insight === null || insight === undefined) return [];
  if (!isObject(insight)) return ["musicalInsight: expected an object"];
  const problems: string[] = [];
  const id = insight.sourceHistoryEntryId;
  if (typeof id !== "string" || id.trim() === "" || id.length > MAX_HISTORY_ID_LENGTH) {
    problems.push("musicalInsight.sourceHistoryEntryId: invalid history entry ID");
  }
  if (!isOneOf(MUSICAL_STYLE_CUE_IDS, insight.styleCueId)) problems.push("musicalInsight.styleCueId: unknown style cue");
  return problems;
}

function sameSteps(stored: unknown[], fresh: PlanStep[]): boolean {
  return (
    stored.length === fresh.length &&
    fresh.every((step, index) => {
      const candidate = stored[index];
      return (
        isObject(candidate) &&
        candidate.knowledgeId === step.knowledgeId &&
        candidate.workflowArea === step.workflowArea &&
        candidate.dawId === step.dawId
      );
    })
  );
}

/** Every problem of a stored plan; empty exactly when the core would accept it for its profile. */
export function planProblems(plan: unknown): string[] {
  if (!isObject(plan)) return ["plan: expected an object"];
  const problems: string[] = [];
  if (plan.planVersion !== PLAN_VERSION) problems.push("planVersion: unsupported version");
  if (plan.knowledgeCatalogVersion !== ProductionKnowledgeCatalog.catalogVersion) {
    problems.push("knowledgeCatalogVersion: unsupported version");
  }
  if (isObject(plan.sourceProfile)) {
    problems.push(...profileProblems(plan.sourceProfile).map((problem) => `sourceProfile.${problem}`));
  } else {
    problems.push("sourceProfile: expected an object");
  }
  const steps = plan.steps;
  if (!Array.isArray(steps) || steps.length < MIN_PLAN_STEPS || steps.length > MAX_PLAN_STEPS) {
    problems.push(`steps: expected ${MIN_PLAN_STEPS}-${MAX_PLAN_STEPS} entries`);
  }
  problems.push(...creativeContextProblems(plan.creativeContext));
  problems.push(...musicalInsightProblems(plan.musicalInsight));
  if (problems.length === 0 && !sameSteps(steps as unknown[], generateSteps(plan.sourceProfile as unknown as ProductionProfile))) {
    problems.push("steps: plan does not match the source profile and catalog");
  }
  return problems;
}

/** Whether a stored plan still belongs to this profile and brief (key order counts). */
export function isPlanCurrent(plan: unknown, profile: ProductionProfile, brief: CreativeBriefDraft | null): boolean {
  if (planProblems(plan).length > 0) return false;
  const stored = plan as ProductionPlan;
  if (JSON.stringify(stored.sourceProfile) !== JSON.stringify(profile)) return false;
  return (
    stored.creativeContext === null ||
    JSON.stringify(stored.creativeContext) === JSON.stringify(creativeContextFromBrief(brief))
  );
}

export interface PlanStepWithKnowledge extends PlanStep {
  entry: ProductionKnowledgeEntry;
}

export function attachKnowledge(plan: ProductionPlan): PlanStepWithKnowledge[] {
  return plan.steps.map((step) => {
    const entry = findKnowledgeEntry(step.knowledgeId);
    if (!entry) {
      throw new Error(`Unknown production knowledge entry: ${step.knowledgeId}.`);
    }
    return { ...step, entry };
  });
}

/** The first three steps due at the profile's stage or later, in plan order. */
export function nextThreeActions(plan: ProductionPlan): PlanStepWithKnowledge[] {
  const current = PRODUCTION_STAGES.indexOf(plan.sourceProfile.productionStage);
  return attachKnowledge(plan)
    .filter((step) => PRODUCTION_STAGES.indexOf(step.entry.stage) >= current)
    .slice(0, 3);
}

export interface CreativeAnchor {
  directionName: string;
  subgenreName: string | null;
  tempo: string;
  groove: string;
  arrangement: string;
  risk: string;
}

export function creativeAnchor(plan: ProductionPlan, language: Language): CreativeAnchor | null {
  const context = plan.creativeContext;
  if (!context) return null;
  const direction = findCreativeDirection(context.directionId);
  if (!direction) return null;
  const subgenre = direction.subgenres.find((candidate) => candidate.id === context.subgenreId);
  const production = direction.production;
  return {
    directionName: direction.name[language],
    subgenreName: subgenre ? subgenre.name[language] : null,
    tempo: `${production.tempo.minBpm}-${production.tempo.maxBpm} BPM · ${production.tempo.feel[language]}`,
    groove: production.groove[language],
    arrangement: production.arrangement[language],
    risk: production.mixingRisks[0]?.[language] ?? "",
  };
}
