// The track project records as the core stores and answers them, key order as the core writes
// them. Each record is a schema with its type derived from it, so the contract test checks the
// core's answers against the shapes the page is compiled with.
import { z } from "zod";
import { creativeBriefDraftSchema } from "./creative";
import { analysisHistoryEntrySchema } from "./history";
import { productionPlanSchema, productionProfileSchema } from "./production";

export const trackProjectStatusSchema = z.enum([
  "idea",
  "draft",
  "mix",
  "mastering",
  "review",
  "ready",
  "released",
  "archive",
]);
export type TrackProjectStatus = z.infer<typeof trackProjectStatusSchema>;

export const trackProjectVersionSchema = z.strictObject({
  id: z.string(),
  label: z.string(),
  notes: z.string(),
  addedAtMs: z.int(),
  historyEntry: analysisHistoryEntrySchema,
});
export type TrackProjectVersion = z.infer<typeof trackProjectVersionSchema>;

export const projectLinkedFileSchema = z.strictObject({
  id: z.string(),
  label: z.string(),
  path: z.string(),
  addedAtMs: z.int(),
});
export type ProjectLinkedFile = z.infer<typeof projectLinkedFileSchema>;

export const releaseManualItemSchema = z.strictObject({
  id: z.string(),
  enabled: z.boolean(),
  completed: z.boolean(),
});
export type ReleaseManualItem = z.infer<typeof releaseManualItemSchema>;

export const releaseCustomItemSchema = z.strictObject({
  id: z.string(),
  label: z.string(),
  enabled: z.boolean(),
  completed: z.boolean(),
  createdAtMs: z.int(),
});
export type ReleaseCustomItem = z.infer<typeof releaseCustomItemSchema>;

export const releaseReadinessSchema = z.strictObject({
  finalAnalysisId: z.string().nullable(),
  manualItems: z.array(releaseManualItemSchema),
  customItems: z.array(releaseCustomItemSchema),
});
export type ReleaseReadiness = z.infer<typeof releaseReadinessSchema>;

export const trackProjectSchema = z.strictObject({
  id: z.string(),
  name: z.string(),
  createdAtMs: z.int(),
  updatedAtMs: z.int(),
  status: trackProjectStatusSchema,
  notes: z.string(),
  notesUpdatedAtMs: z.int(),
  referencePath: z.string().nullable(),
  referenceId: z.string().nullable(),
  linkedFiles: z.array(projectLinkedFileSchema),
  versions: z.array(trackProjectVersionSchema),
  releaseReadiness: releaseReadinessSchema,
  creativeBrief: creativeBriefDraftSchema.nullable(),
  productionProfile: productionProfileSchema.nullable(),
  productionPlan: productionPlanSchema.nullable(),
});
export type TrackProject = z.infer<typeof trackProjectSchema>;

/** Every project command answers the whole list, newest change first. */
export const trackProjectsSchema = z.array(trackProjectSchema);
