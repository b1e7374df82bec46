// Schemas of the production profile and the track plan as the core answers them on a project,
// built from the planner's own value lists and checked against its record types.
import { z } from "zod";
import { MUSICAL_STYLE_CUE_IDS, type ProductionPlan } from "./productionPlan";
import {
  DAW_IDS,
  EXPERIENCE_LEVELS,
  MATERIAL_READINESS,
  PLUGIN_BUDGETS,
  PRODUCTION_STAGES,
  PROJECT_INTENTS,
  WORKFLOW_AREAS,
  type ProductionProfile,
} from "./productionVocabulary";

export const productionProfileSchema = z.strictObject({
  profileVersion: z.literal(1),
  projectIntent: z.enum(PROJECT_INTENTS),
  productionStage: z.enum(PRODUCTION_STAGES),
  workflowSplit: z.strictObject({
    assignments: z.array(z.strictObject({ dawId: z.enum(DAW_IDS), areas: z.array(z.enum(WORKFLOW_AREAS)) })),
  }),
  pluginBudget: z.enum(PLUGIN_BUDGETS),
  experienceLevel: z.enum(EXPERIENCE_LEVELS),
  materialReadiness: z.enum(MATERIAL_READINESS),
}) satisfies z.ZodType<ProductionProfile>;

/** The core writes every key in this order, an absent anchor as null. */
export const productionPlanSchema = z.strictObject({
  planVersion: z.literal(1),
  knowledgeCatalogVersion: z.literal(1),
  sourceProfile: productionProfileSchema,
  creativeContext: z
    .strictObject({
      briefVersion: z.int().nonnegative(),
      catalogVersion: z.int().nonnegative(),
      directionId: z.string(),
      subgenreId: z.string().nullable(),
    })
    .nullable(),
  steps: z.array(
    z.strictObject({ knowledgeId: z.string(), workflowArea: z.enum(WORKFLOW_AREAS), dawId: z.enum(DAW_IDS) }),
  ),
  musicalInsight: z
    .strictObject({ sourceHistoryEntryId: z.string(), styleCueId: z.enum(MUSICAL_STYLE_CUE_IDS) })
    .nullable(),
}) satisfies z.ZodType<ProductionPlan>;
