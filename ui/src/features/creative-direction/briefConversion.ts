// A recommendation to the stored brief and back. The restore recomputes the recommendation from the
// stored answers, so scores and facet lists always follow the current catalog.
import { questionnaireAnswerIssues } from "./answerChecks";
import { copyAnswers, sameChoices } from "./briefValues";
import type { CreativeBriefDraft } from "../../records/creative";
import { CreativeDirectionCatalog } from "./directionCatalog";
import { CreativeQuestionnaire } from "./questionnaire";
import {
  BRIEF_VERSION,
  recommendCreativeDirections,
  recommendCreativeDirectionsExcluding,
  type CreativeRecommendation,
} from "./recommendationEngine";

export function briefFromRecommendation(recommendation: CreativeRecommendation): CreativeBriefDraft {
  return {
    briefVersion: recommendation.briefVersion,
    catalogVersion: recommendation.catalogVersion,
    answers: copyAnswers(recommendation.answers),
    choices: recommendation.recommendations.map((entry) => ({
      role: entry.role,
      directionId: entry.directionId,
      subgenreId: entry.subgenreId,
    })),
  };
}

/**
 * The recommendation a stored brief was saved from, or null when it no longer reproduces. A brief
 * saved from "Another idea" was computed with one direction left out; when the plain recomputation
 * differs, each single-direction exclusion is tried in catalog order and the first that reproduces
 * the stored choices exactly is taken. Never throws.
 */
export function recommendationFromBrief(brief: CreativeBriefDraft): CreativeRecommendation | null {
  try {
    if (brief.briefVersion !== BRIEF_VERSION || brief.catalogVersion !== CreativeDirectionCatalog.catalogVersion) {
      return null;
    }
    if (questionnaireAnswerIssues(brief.answers, CreativeQuestionnaire).length > 0) {
      return null;
    }
    const plain = recommendCreativeDirections(brief.answers);
    if (sameChoices(briefFromRecommendation(plain).choices, brief.choices)) {
      return plain;
    }
    for (const direction of CreativeDirectionCatalog.directions) {
      const excluding = recommendCreativeDirectionsExcluding(brief.answers, [direction.id]);
      if (sameChoices(briefFromRecommendation(excluding).choices, brief.choices)) {
        return excluding;
      }
    }
    return null;
  } catch {
    return null;
  }
}
