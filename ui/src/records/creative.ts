// The creative brief as the core stores it on a project (the questionnaire answers and the three
// recommended directions in role order), and the music services a reference search may open.
import { z } from "zod";

export const CREATIVE_REFERENCE_PLATFORMS = ["yandex-music", "spotify", "apple-music", "youtube-music"] as const;
export type CreativeReferencePlatform = (typeof CREATIVE_REFERENCE_PLATFORMS)[number];

export const CREATIVE_ROLES = ["foundation", "influence", "experiment"] as const;
export type CreativeRecommendationRole = (typeof CREATIVE_ROLES)[number];

export const creativeQuestionnaireAnswersSchema = z.object({
  moods: z.array(z.string()),
  energy: z.string(),
  grooves: z.array(z.string()),
  density: z.string(),
  vocals: z.array(z.string()),
  instruments: z.array(z.string()),
  contexts: z.array(z.string()),
});
export type CreativeQuestionnaireAnswers = z.infer<typeof creativeQuestionnaireAnswersSchema>;

export const creativeDirectionChoiceSchema = z.object({
  role: z.enum(CREATIVE_ROLES),
  directionId: z.string(),
  subgenreId: z.string().nullable(),
});
export type CreativeDirectionChoice = z.infer<typeof creativeDirectionChoiceSchema>;

export const creativeBriefDraftSchema = z.object({
  briefVersion: z.number().int().nonnegative(),
  catalogVersion: z.number().int().nonnegative(),
  answers: creativeQuestionnaireAnswersSchema,
  choices: z.array(creativeDirectionChoiceSchema),
});
export type CreativeBriefDraft = z.infer<typeof creativeBriefDraftSchema>;
