// Copying and comparing a brief's parts by value.
import type { CreativeDirectionChoice, CreativeQuestionnaireAnswers } from "../../records/creative";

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
