// Answers keyed by facet: the single-value answers wrapped in one-element lists.
import { CREATIVE_FACETS, type CreativeFacet, type CreativeQuestionnaireData } from "./catalogTypes";
import type { CreativeQuestionnaireAnswers } from "../../records/creative";

export type FacetSelection = Record<CreativeFacet, string[]>;

/** The answer member that stores each facet. */
export const ANSWER_MEMBERS: Readonly<Record<CreativeFacet, keyof CreativeQuestionnaireAnswers>> = {
  moods: "moods",
  energies: "energy",
  grooves: "grooves",
  densities: "density",
  vocals: "vocals",
  instruments: "instruments",
  contexts: "contexts",
};

export function emptySelection(): FacetSelection {
  return { moods: [], energies: [], grooves: [], densities: [], vocals: [], instruments: [], contexts: [] };
}

export function selectionFromAnswers(answers: CreativeQuestionnaireAnswers): FacetSelection {
  return {
    moods: [...answers.moods],
    energies: [answers.energy],
    grooves: [...answers.grooves],
    densities: [answers.density],
    vocals: [...answers.vocals],
    instruments: [...answers.instruments],
    contexts: [...answers.contexts],
  };
}

/** The answers when every facet's count lies within the questionnaire's limits, else null. */
export function answersFromSelection(
  selection: FacetSelection,
  questionnaire: CreativeQuestionnaireData,
): CreativeQuestionnaireAnswers | null {
  const complete = CREATIVE_FACETS.every((facet) => {
    const count = selection[facet].length;
    return count >= questionnaire[facet].minSelections && count <= questionnaire[facet].maxSelections;
  });
  const energy = selection.energies[0];
  const density = selection.densities[0];
  if (!complete || energy === undefined || density === undefined) {
    return null;
  }
  return {
    moods: [...selection.moods],
    energy,
    grooves: [...selection.grooves],
    density,
    vocals: [...selection.vocals],
    instruments: [...selection.instruments],
    contexts: [...selection.contexts],
  };
}
