// "Surprise me": pick a direction weighted by the taste profile, then the answers that point to it.
import { CREATIVE_FACETS, type CreativeDirection, type CreativeFacet } from "./catalogTypes";
import type { CreativeQuestionnaireAnswers } from "../../records/creative";
import { CreativeDirectionCatalog } from "./directionCatalog";
import { directionSimilarity } from "./directionSimilarity";
import { answersFromSelection, emptySelection } from "./facetSelection";
import { CreativeQuestionnaire } from "./questionnaire";
import type { CreativePreferenceProfile } from "./tasteProfile";

/** How strongly a candidate is drawn, given whether it is a favourite and its closeness to them. */
export function pickWeight(profile: CreativePreferenceProfile, isFavorite: boolean, similarity: number): number {
  switch (profile.exploration) {
    case "familiar":
      return isFavorite ? 9 : 1 + 6 * similarity;
    case "balanced":
      return isFavorite ? 6 : 2 + 4 * similarity;
    case "surprising":
      return isFavorite ? 0.75 : 2 + 3 * (1 - similarity);
  }
}

function clampRandom(value: number): number {
  if (!Number.isFinite(value)) {
    return 0;
  }
  return Math.min(Math.max(value, 0), 0.999999);
}

export function pickIdeaDirection(
  profile: CreativePreferenceProfile | null,
  excludedDirectionIds: readonly string[],
  random: number,
): CreativeDirection {
  const all = CreativeDirectionCatalog.directions;
  const remaining = all.filter((direction) => !excludedDirectionIds.includes(direction.id));
  const candidates = remaining.length > 0 ? remaining : all;
  const r = clampRandom(random);
  const favorites = all.filter((direction) => profile?.favoriteDirectionIds.includes(direction.id));
  if (profile === null || favorites.length === 0) {
    return candidates[Math.floor(r * candidates.length)] ?? lastOf(candidates);
  }
  const weights = candidates.map((candidate) =>
    pickWeight(
      profile,
      favorites.includes(candidate),
      Math.max(...favorites.map((favorite) => directionSimilarity(candidate, favorite))),
    ),
  );
  let remainder = r * weights.reduce((sum, weight) => sum + weight, 0);
  for (const [index, candidate] of candidates.entries()) {
    remainder -= weights[index] ?? 0;
    if (remainder < 0) {
      return candidate;
    }
  }
  return lastOf(candidates);
}

function lastOf(directions: readonly CreativeDirection[]): CreativeDirection {
  const last = directions[directions.length - 1];
  if (last === undefined) {
    throw new Error("The direction catalog is empty");
  }
  return last;
}

/** A direction's signal ids of one facet, strongest first, equal weights in list order. */
export function signalsByWeight(direction: CreativeDirection, facet: CreativeFacet): string[] {
  return direction.signals[facet]
    .map((signal, index) => ({ signal, index }))
    .sort((a, b) => b.signal.weight - a.signal.weight || a.index - b.index)
    .map((entry) => entry.signal.id);
}

/** The answers of an idea: each facet's strongest signal, the three strongest instruments. */
export function ideaAnswers(direction: CreativeDirection): CreativeQuestionnaireAnswers | null {
  const selection = emptySelection();
  for (const facet of CREATIVE_FACETS) {
    selection[facet] = signalsByWeight(direction, facet).slice(0, facet === "instruments" ? 3 : 1);
  }
  return answersFromSelection(selection, CreativeQuestionnaire);
}
