// The reference library records as the core stores and answers them, key order as the core
// writes them; types derived from the schemas the contract test checks.
import { z } from "zod";
import { audioAnalysisResultSchema } from "./audio";
import { historyAudioFileInfoSchema } from "./history";

export const referenceEntrySchema = z.strictObject({
  id: z.string(),
  path: z.string(),
  fileName: z.string(),
  title: z.string(),
  artist: z.string(),
  tags: z.array(z.string()),
  comment: z.string(),
  file: historyAudioFileInfoSchema,
  analysis: audioAnalysisResultSchema.nullable(),
  addedAtMs: z.int(),
  updatedAtMs: z.int(),
});
export type ReferenceEntry = z.infer<typeof referenceEntrySchema>;

/** Every library command answers the whole list, newest change first. */
export const referenceLibrarySchema = z.array(referenceEntrySchema);

/** What the page sends to add an entry; the core trims and checks every member. */
export const newReferenceEntrySchema = referenceEntrySchema
  .omit({ id: true, addedAtMs: true, updatedAtMs: true })
  .extend({ analysis: audioAnalysisResultSchema.nullable().optional() });
export type NewReferenceEntry = z.infer<typeof newReferenceEntrySchema>;
