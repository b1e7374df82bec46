// How much two directions share: per facet the overlap of their strong signals (weight 2 or 3).
import { CREATIVE_FACETS, type CreativeDirection, type CreativeFacet } from "./catalogTypes";

function strongSignals(direction: CreativeDirection, facet: CreativeFacet): Set<string> {
  return new Set(direction.signals[facet].filter((signal) => signal.weight >= 2).map((signal) => signal.id));
}

/** |intersection| / |union| of the strong signals of one facet; 0 when neither has any. */
export function facetOverlap(a: CreativeDirection, b: CreativeDirection, facet: CreativeFacet): number {
  const strongA = strongSignals(a, facet);
  const strongB = strongSignals(b, facet);
  const union = new Set([...strongA, ...strongB]);
  if (union.size === 0) {
    return 0;
  }
  let shared = 0;
  for (const id of strongA) {
    if (strongB.has(id)) {
      shared += 1;
    }
  }
  return shared / union.size;
}

/** The engine's contrast of one facet: 0 when neither has strong signals, else 1 minus the overlap. */
export function facetContrast(a: CreativeDirection, b: CreativeDirection, facet: CreativeFacet): number {
  const union = new Set([...strongSignals(a, facet), ...strongSignals(b, facet)]);
  return union.size === 0 ? 0 : 1 - facetOverlap(a, b, facet);
}

export function directionContrast(a: CreativeDirection, b: CreativeDirection): number {
  let sum = 0;
  for (const facet of CREATIVE_FACETS) {
    sum += facetContrast(a, b, facet);
  }
  return sum / CREATIVE_FACETS.length;
}

/** The workspace's similarity for random ideas: the mean facet overlap. */
export function directionSimilarity(a: CreativeDirection, b: CreativeDirection): number {
  let sum = 0;
  for (const facet of CREATIVE_FACETS) {
    sum += facetOverlap(a, b, facet);
  }
  return sum / CREATIVE_FACETS.length;
}
