// Turns questionnaire answers into a foundation, an influence and an experiment. Pure functions:
// no storage, no state; the catalog and the answers are checked before anything is scored.
import { assertQuestionnaireAnswers } from "./answerChecks";
import { assertCreativeCatalog } from "./catalogChecks";
import {
  CREATIVE_FACETS,
  SIGNAL_FACET_WORDS,
  type CreativeDirection,
  type CreativeDirectionCatalogData,
  type CreativeFacet,
  type CreativeQuestionnaireData,
} from "./catalogTypes";
import { copyAnswers } from "./briefValues";
import type { CreativeQuestionnaireAnswers, CreativeRecommendationRole } from "../../records/creative";
import { CreativeDirectionCatalog } from "./directionCatalog";
import { directionContrast, facetContrast } from "./directionSimilarity";
import { selectionFromAnswers, type FacetSelection } from "./facetSelection";
import { CreativeQuestionnaire } from "./questionnaire";

export const facetWeights: Readonly<Record<CreativeFacet, number>> = {
  moods: 1.2,
  energies: 1,
  grooves: 1.25,
  densities: 0.75,
  vocals: 1.1,
  instruments: 1,
  contexts: 0.7,
};

export type MatchStrength = "strong" | "compatible" | "exploratory";

export interface FacetMatch {
  facet: CreativeFacet;
  selectedIds: string[];
  matchedIds: string[];
  normalizedScore: number;
}

export interface ScoredDirection {
  profile: CreativeDirection;
  normalizedScore: number;
  facetMatches: FacetMatch[];
}

export interface DirectionRecommendation {
  role: CreativeRecommendationRole;
  directionId: string;
  subgenreId: string | null;
  matchStrength: MatchStrength;
  normalizedScore: number;
  matchedFacets: CreativeFacet[];
  tradeoffFacets: CreativeFacet[];
  contrastWithFoundation: CreativeFacet[];
  facetMatches: FacetMatch[];
}

export interface CreativeRecommendation {
  briefVersion: number;
  catalogVersion: number;
  answers: CreativeQuestionnaireAnswers;
  recommendations: DirectionRecommendation[];
}

export interface EngineConfiguration {
  catalog: CreativeDirectionCatalogData;
  questionnaire: CreativeQuestionnaireData;
}

export const BUILT_IN_CONFIGURATION: EngineConfiguration = {
  catalog: CreativeDirectionCatalog,
  questionnaire: CreativeQuestionnaire,
};

export const BRIEF_VERSION = 1;

/** Four decimals, halves rounded toward positive infinity. */
export function roundScore(value: number): number {
  return Math.round(value * 10000) / 10000;
}

/** The facet weights summed in facet order from 0 (7.000000000000001 in double precision). */
export function facetWeightSum(): number {
  let sum = 0;
  for (const facet of CREATIVE_FACETS) {
    sum += facetWeights[facet];
  }
  return sum;
}

export function matchStrength(score: number): MatchStrength {
  if (score >= 0.72) {
    return "strong";
  }
  return score >= 0.42 ? "compatible" : "exploratory";
}

export function scoreDirection(direction: CreativeDirection, selection: FacetSelection): ScoredDirection {
  const facetMatches = CREATIVE_FACETS.map((facet): FacetMatch => {
    const selectedIds = [...selection[facet]];
    const weights = new Map(direction.signals[facet].map((signal) => [signal.id, signal.weight]));
    let sum = 0;
    for (const id of selectedIds) {
      sum += (weights.get(id) ?? 0) / 3;
    }
    return {
      facet,
      selectedIds,
      matchedIds: selectedIds.filter((id) => weights.has(id)),
      normalizedScore: selectedIds.length === 0 ? 0 : roundScore(sum / selectedIds.length),
    };
  });
  let weighted = 0;
  for (const match of facetMatches) {
    weighted += match.normalizedScore * facetWeights[match.facet];
  }
  return { profile: direction, normalizedScore: roundScore(weighted / facetWeightSum()), facetMatches };
}

function byRank(a: ScoredDirection, b: ScoredDirection): number {
  if (a.normalizedScore !== b.normalizedScore) {
    return b.normalizedScore - a.normalizedScore;
  }
  return a.profile.id < b.profile.id ? -1 : a.profile.id > b.profile.id ? 1 : 0;
}

/** The best subgenre: highest fraction of accent signals selected, then count, then smaller id. */
export function bestSubgenreId(direction: CreativeDirection, selection: FacetSelection): string | null {
  const selected = new Set(
    CREATIVE_FACETS.flatMap((facet) => selection[facet].map((id) => `${SIGNAL_FACET_WORDS[facet]}:${id}`)),
  );
  const ranked = direction.subgenres
    .map((subgenre) => {
      const count = subgenre.accentSignals.filter((signal) => selected.has(signal)).length;
      return { id: subgenre.id, count, fraction: count / subgenre.accentSignals.length };
    })
    .sort((a, b) => b.fraction - a.fraction || b.count - a.count || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  const best = ranked[0];
  return best !== undefined && best.count > 0 ? best.id : null;
}

function describe(
  role: CreativeRecommendationRole,
  scored: ScoredDirection,
  foundation: CreativeDirection,
  selection: FacetSelection,
): DirectionRecommendation {
  const facetOrder = (facet: CreativeFacet) => CREATIVE_FACETS.indexOf(facet);
  const matchedFacets = scored.facetMatches
    .filter((match) => match.normalizedScore > 0)
    .sort((a, b) => b.normalizedScore - a.normalizedScore || facetOrder(a.facet) - facetOrder(b.facet))
    .map((match) => match.facet);
  const tradeoffFacets = scored.facetMatches.filter((match) => match.normalizedScore === 0).map((m) => m.facet);
  const contrastWithFoundation =
    role === "foundation"
      ? []
      : CREATIVE_FACETS.map((facet) => ({ facet, contrast: facetContrast(scored.profile, foundation, facet) }))
          .filter((entry) => entry.contrast >= 0.75)
          .sort((a, b) => b.contrast - a.contrast || facetOrder(a.facet) - facetOrder(b.facet))
          .map((entry) => entry.facet);
  return {
    role,
    directionId: scored.profile.id,
    subgenreId: bestSubgenreId(scored.profile, selection),
    matchStrength: matchStrength(scored.normalizedScore),
    normalizedScore: scored.normalizedScore,
    matchedFacets,
    tradeoffFacets,
    contrastWithFoundation,
    facetMatches: scored.facetMatches,
  };
}

export function recommendCreativeDirectionsExcluding(
  answers: CreativeQuestionnaireAnswers,
  excludedDirectionIds: readonly string[],
  configuration: EngineConfiguration = BUILT_IN_CONFIGURATION,
): CreativeRecommendation {
  assertCreativeCatalog(configuration.catalog);
  assertQuestionnaireAnswers(answers, configuration.questionnaire);
  const selection = selectionFromAnswers(answers);
  const all = configuration.catalog.directions;
  const remaining = all.filter((direction) => !excludedDirectionIds.includes(direction.id));
  const candidates = remaining.length < 3 ? all : remaining;

  const ranked = candidates.map((direction) => scoreDirection(direction, selection)).sort(byRank);
  const [foundation, influence, third] = ranked;
  if (foundation === undefined || influence === undefined || third === undefined) {
    throw new Error("The direction catalog holds fewer than three directions");
  }
  let experiment = third;
  let bestBlend = -Infinity;
  for (const candidate of ranked.slice(2)) {
    const blend = 0.55 * candidate.normalizedScore + 0.45 * directionContrast(candidate.profile, foundation.profile);
    if (blend > bestBlend) {
      bestBlend = blend;
      experiment = candidate;
    }
  }
  return {
    briefVersion: BRIEF_VERSION,
    catalogVersion: configuration.catalog.catalogVersion,
    answers: copyAnswers(answers),
    recommendations: [
      describe("foundation", foundation, foundation.profile, selection),
      describe("influence", influence, foundation.profile, selection),
      describe("experiment", experiment, foundation.profile, selection),
    ],
  };
}

export function recommendCreativeDirections(
  answers: CreativeQuestionnaireAnswers,
  configuration: EngineConfiguration = BUILT_IN_CONFIGURATION,
): CreativeRecommendation {
  return recommendCreativeDirectionsExcluding(answers, [], configuration);
}
