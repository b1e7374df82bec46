// The stored track plan's shape (keys in the record's order).
import type { ProductionDawId, ProductionProfile, WorkflowArea } from "./productionVocabulary";

export const MUSICAL_STYLE_CUE_IDS = [
  "steady-energy",
  "section-contrast",
  "sparse-accents",
  "balanced-pulse",
  "dense-motion",
] as const;
export type MusicalStyleCueId = (typeof MUSICAL_STYLE_CUE_IDS)[number];

export interface PlanCreativeContext {
  briefVersion: number;
  catalogVersion: number;
  directionId: string;
  subgenreId: string | null;
}

export interface PlanStep {
  knowledgeId: string;
  workflowArea: WorkflowArea;
  dawId: ProductionDawId;
}

export interface PlanMusicalInsight {
  sourceHistoryEntryId: string;
  styleCueId: MusicalStyleCueId;
}

export interface ProductionPlan {
  planVersion: 1;
  knowledgeCatalogVersion: 1;
  sourceProfile: ProductionProfile;
  creativeContext: PlanCreativeContext | null;
  steps: PlanStep[];
  /** null until a measured style cue is chosen; the core writes an absent one the same way. */
  musicalInsight: PlanMusicalInsight | null;
}
