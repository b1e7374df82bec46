// Questionnaire answers the tests share.
import type { CreativeQuestionnaireAnswers } from "../../records/creative";

/** Warm, medium, swung rap over samples, drums and keys: a boom-bap taste. */
export const boomBapAnswers: CreativeQuestionnaireAnswers = {
  moods: ["warm"],
  energy: "medium",
  grooves: ["swung"],
  density: "balanced",
  vocals: ["rap"],
  instruments: ["samples", "electronic-drums", "piano-keys"],
  contexts: ["headphones"],
};
