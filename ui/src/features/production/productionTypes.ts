// The production profile and the track plan as the core stores them on a project. Every list of
// values is in the order the interface offers it.
import { z } from "zod";

export const PROJECT_INTENTS = ["beat", "instrumental", "full-vocal-track", "rap-track", "recording-mix"] as const;
export const PRODUCTION_STAGES = ["idea", "arrangement", "recording", "editing", "mixing", "mastering", "export"] as const;
export const PRODUCTION_DAW_IDS = ["fl-studio", "logic-pro", "ableton-live", "fender-studio-pro", "other"] as const;
export const WORKFLOW_AREAS = [
  "beat-production",
  "arrangement",
  "vocal-recording",
  "vocal-editing",
  "mixing",
  "mastering",
  "export",
] as const;
export const PLUGIN_BUDGETS = ["stock-only", "free-allowed", "paid-allowed"] as const;
export const EXPERIENCE_LEVELS = ["beginner", "independent", "professional"] as const;
export const MATERIAL_READINESS = ["not-yet", "vocal-recordings", "stems", "vocals-and-stems"] as const;
export const MUSICAL_STYLE_CUE_IDS = [
  "steady-energy",
  "section-contrast",
  "sparse-accents",
  "balanced-pulse",
  "dense-motion",
] as const;

export type ProductionProjectIntent = (typeof PROJECT_INTENTS)[number];
export type ProductionStage = (typeof PRODUCTION_STAGES)[number];
export type ProductionDawId = (typeof PRODUCTION_DAW_IDS)[number];
export type ProductionWorkflowArea = (typeof WORKFLOW_AREAS)[number];
export type ProductionPluginBudget = (typeof PLUGIN_BUDGETS)[number];
export type ProductionExperienceLevel = (typeof EXPERIENCE_LEVELS)[number];
export type ProductionMaterialReadiness = (typeof MATERIAL_READINESS)[number];
export type MusicalStyleCueId = (typeof MUSICAL_STYLE_CUE_IDS)[number];

const version = z.int().nonnegative();

export const productionWorkflowAssignmentSchema = z.strictObject({
  dawId: z.enum(PRODUCTION_DAW_IDS),
  areas: z.array(z.enum(WORKFLOW_AREAS)),
});
export type ProductionWorkflowAssignment = z.infer<typeof productionWorkflowAssignmentSchema>;

export const productionProfileSnapshotSchema = z.strictObject({
  profileVersion: version,
  projectIntent: z.enum(PROJECT_INTENTS),
  productionStage: z.enum(PRODUCTION_STAGES),
  workflowSplit: z.strictObject({ assignments: z.array(productionWorkflowAssignmentSchema) }),
  pluginBudget: z.enum(PLUGIN_BUDGETS),
  experienceLevel: z.enum(EXPERIENCE_LEVELS),
  materialReadiness: z.enum(MATERIAL_READINESS),
});
export type ProductionProfileSnapshot = z.infer<typeof productionProfileSnapshotSchema>;

export const productionPlanCreativeContextSchema = z.strictObject({
  briefVersion: version,
  catalogVersion: version,
  directionId: z.string(),
  subgenreId: z.string().nullable(),
});
export type ProductionPlanCreativeContext = z.infer<typeof productionPlanCreativeContextSchema>;

export const productionPlanStepSnapshotSchema = z.strictObject({
  knowledgeId: z.string(),
  workflowArea: z.enum(WORKFLOW_AREAS),
  dawId: z.enum(PRODUCTION_DAW_IDS),
});
export type ProductionPlanStepSnapshot = z.infer<typeof productionPlanStepSnapshotSchema>;

export const musicalInsightSelectionSchema = z.strictObject({
  sourceHistoryEntryId: z.string(),
  styleCueId: z.enum(MUSICAL_STYLE_CUE_IDS),
});
export type MusicalInsightSelection = z.infer<typeof musicalInsightSelectionSchema>;

/** The core writes the keys in this order, absent anchors as null. */
export const productionPlanSnapshotSchema = z.strictObject({
  planVersion: version,
  knowledgeCatalogVersion: version,
  sourceProfile: productionProfileSnapshotSchema,
  creativeContext: productionPlanCreativeContextSchema.nullable(),
  steps: z.array(productionPlanStepSnapshotSchema),
  musicalInsight: musicalInsightSelectionSchema.nullable(),
});
export type ProductionPlanSnapshot = z.infer<typeof productionPlanSnapshotSchema>;
