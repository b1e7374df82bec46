// The guided questionnaire's suggestion: the direction the other answers point to, and its
// strongest options for the current question.
import { CREATIVE_FACETS, type CreativeDirection, type CreativeFacet } from "./catalogTypes";
import { CreativeDirectionCatalog } from "./directionCatalog";
import type { FacetSelection } from "./facetSelection";
import { signalsByWeight } from "./randomIdea";

export interface GuidedSuggestion {
  direction: CreativeDirection;
  optionIds: string[];
}

export function guidedSuggestion(selection: FacetSelection, facet: CreativeFacet): GuidedSuggestion | null {
  const answered = CREATIVE_FACETS.filter((other) => other !== facet && selection[other].length > 0);
  if (answered.length === 0) {
    return null;
  }
  let best: CreativeDirection | null = null;
  let bestScore = 0;
  for (const direction of CreativeDirectionCatalog.directions) {
    let score = 0;
    for (const other of answered) {
      for (const id of selection[other]) {
        score += direction.signals[other].find((signal) => signal.id === id)?.weight ?? 0;
      }
    }
    if (score > bestScore) {
      best = direction;
      bestScore = score;
    }
  }
  if (best === null) {
    return null;
  }
  return { direction: best, optionIds: signalsByWeight(best, facet).slice(0, facet === "instruments" ? 3 : 1) };
}
