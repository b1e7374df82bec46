// The production profile and the track plan as the core stores them on a project, keys in the
// record's order, with the value sets the planner draws from in declaration order.
import { z } from "zod";

export const PROJECT_INTENTS = ["beat", "instrumental", "full-vocal-track", "rap-track", "recording-mix"] as const;
export type ProjectIntent = (typeof PROJECT_INTENTS)[number];

export const PRODUCTION_STAGES = [
  "idea",
  "arrangement",
  "recording",
  "editing",
  "mixing",
  "mastering",
  "export",
] as const;
export type ProductionStage = (typeof PRODUCTION_STAGES)[number];

export const NAMED_DAW_IDS = ["fl-studio", "logic-pro", "ableton-live", "fender-studio-pro"] as const;
export type NamedDawId = (typeof NAMED_DAW_IDS)[number];
export const OTHER_DAW_ID = "other";
export const DAW_IDS = [...NAMED_DAW_IDS, OTHER_DAW_ID] as const;
export type ProductionDawId = (typeof DAW_IDS)[number];

export const WORKFLOW_AREAS = [
  "beat-production",
  "arrangement",
  "vocal-recording",
  "vocal-editing",
  "mixing",
  "mastering",
  "export",
] as const;
export type WorkflowArea = (typeof WORKFLOW_AREAS)[number];

export const PLUGIN_BUDGETS = ["stock-only", "free-allowed", "paid-allowed"] as const;
export type PluginBudget = (typeof PLUGIN_BUDGETS)[number];

export const EXPERIENCE_LEVELS = ["beginner", "independent", "professional"] as const;
export type ExperienceLevel = (typeof EXPERIENCE_LEVELS)[number];

export const MATERIAL_READINESS = ["not-yet", "vocal-recordings", "stems", "vocals-and-stems"] as const;
export type MaterialReadiness = (typeof MATERIAL_READINESS)[number];

export const MUSICAL_STYLE_CUE_IDS = [
  "steady-energy",
  "section-contrast",
  "sparse-accents",
  "balanced-pulse",
  "dense-motion",
] as const;
export type MusicalStyleCueId = (typeof MUSICAL_STYLE_CUE_IDS)[number];

export const workflowAssignmentSchema = z.strictObject({
  dawId: z.enum(DAW_IDS),
  areas: z.array(z.enum(WORKFLOW_AREAS)),
});
export type WorkflowAssignment = z.infer<typeof workflowAssignmentSchema>;

export const workflowSplitSchema = z.strictObject({ assignments: z.array(workflowAssignmentSchema) });
export type WorkflowSplit = z.infer<typeof workflowSplitSchema>;

export const productionProfileSchema = z.strictObject({
  profileVersion: z.literal(1),
  projectIntent: z.enum(PROJECT_INTENTS),
  productionStage: z.enum(PRODUCTION_STAGES),
  workflowSplit: workflowSplitSchema,
  pluginBudget: z.enum(PLUGIN_BUDGETS),
  experienceLevel: z.enum(EXPERIENCE_LEVELS),
  materialReadiness: z.enum(MATERIAL_READINESS),
});
export type ProductionProfile = z.infer<typeof productionProfileSchema>;

export const planCreativeContextSchema = z.strictObject({
  briefVersion: z.int().nonnegative(),
  catalogVersion: z.int().nonnegative(),
  directionId: z.string(),
  subgenreId: z.string().nullable(),
});
export type PlanCreativeContext = z.infer<typeof planCreativeContextSchema>;

export const planStepSchema = z.strictObject({
  knowledgeId: z.string(),
  workflowArea: z.enum(WORKFLOW_AREAS),
  dawId: z.enum(DAW_IDS),
});
export type PlanStep = z.infer<typeof planStepSchema>;

export const planMusicalInsightSchema = z.strictObject({
  sourceHistoryEntryId: z.string(),
  styleCueId: z.enum(MUSICAL_STYLE_CUE_IDS),
});
export type PlanMusicalInsight = z.infer<typeof planMusicalInsightSchema>;

/** The core writes every key in this order, an absent anchor as null. */
export const productionPlanSchema = z.strictObject({
  planVersion: z.literal(1),
  knowledgeCatalogVersion: z.literal(1),
  sourceProfile: productionProfileSchema,
  creativeContext: planCreativeContextSchema.nullable(),
  steps: z.array(planStepSchema),
  /** null until a measured style cue is chosen; the core writes an absent one the same way. */
  musicalInsight: planMusicalInsightSchema.nullable(),
});
export type ProductionPlan = z.infer<typeof productionPlanSchema>;
