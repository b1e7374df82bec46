// The value sets of a production profile and of the planner's plugin help, in declaration order.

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

export const PLUGIN_CATEGORIES = [
  "eq",
  "compression",
  "de-esser",
  "pitch",
  "timing-alignment",
  "doubling",
  "saturation",
  "reverb-delay",
  "limiter",
] as const;
export type PluginCategory = (typeof PLUGIN_CATEGORIES)[number];

export const PLUGIN_FORMATS = ["au", "vst3", "aax", "standalone"] as const;
export type PluginFormat = (typeof PLUGIN_FORMATS)[number];

export interface WorkflowAssignment {
  dawId: ProductionDawId;
  areas: WorkflowArea[];
}

export interface WorkflowSplit {
  assignments: WorkflowAssignment[];
}

/** The stored production profile, keys in the record's order. */
export interface ProductionProfile {
  profileVersion: 1;
  projectIntent: ProjectIntent;
  productionStage: ProductionStage;
  workflowSplit: WorkflowSplit;
  pluginBudget: PluginBudget;
  experienceLevel: ExperienceLevel;
  materialReadiness: MaterialReadiness;
}

export function isOneOf<T extends string>(list: readonly T[], value: unknown): value is T {
  return typeof value === "string" && (list as readonly string[]).includes(value);
}
