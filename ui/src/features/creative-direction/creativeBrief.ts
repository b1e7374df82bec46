// The creative brief as the core stores it on a project: the questionnaire answers and the three
// recommended directions in role order.
import { z } from "zod";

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

export function copyAnswers(answers: CreativeQuestionnaireAnswers): CreativeQuestionnaireAnswers {
  return {
    moods: [...answers.moods],
    energy: answers.energy,
    grooves: [...answers.grooves],
    density: answers.density,
    vocals: [...answers.vocals],
    instruments: [...answers.instruments],
    contexts: [...answers.contexts],
  };
}

/** Same length and, position by position, the same role, direction and subgenre. */
export function sameChoices(a: readonly CreativeDirectionChoice[], b: readonly CreativeDirectionChoice[]): boolean {
  return (
    a.length === b.length &&
    a.every((choice, index) => {
      const other = b[index];
      return (
        other !== undefined &&
        choice.role === other.role &&
        choice.directionId === other.directionId &&
        choice.subgenreId === other.subgenreId
      );
    })
  );
}
