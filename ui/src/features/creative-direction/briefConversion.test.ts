import { describe, expect, it } from "vitest";
import { briefFromRecommendation, recommendationFromBrief } from "./briefConversion";
import { sameChoices } from "./briefValues";
import type { CreativeBriefDraft } from "../../records/creative";
import { CreativeDirectionCatalog } from "./directionCatalog";
import { ideaAnswers } from "./randomIdea";
import { recommendCreativeDirections, recommendCreativeDirectionsExcluding } from "./recommendationEngine";

const directions = CreativeDirectionCatalog.directions;
const answersOf = (id: string) => ideaAnswers(directions.find((direction) => direction.id === id)!)!;

describe("briefs from and to recommendations", () => {
  it("reduces a recommendation to the stored brief", () => {
    const brief = briefFromRecommendation(recommendCreativeDirections(answersOf("hip-hop")));
    expect(brief).toEqual({
      briefVersion: 1,
      catalogVersion: 1,
      answers: {
        moods: ["warm"],
        energy: "medium",
        grooves: ["swung"],
        density: "balanced",
        vocals: ["rap"],
        instruments: ["samples", "electronic-drums", "live-bass"],
        contexts: ["headphones"],
      },
      choices: [
        { role: "foundation", directionId: "hip-hop", subgenreId: "boom-bap" },
        { role: "influence", directionId: "rnb-soul", subgenreId: "neo-soul" },
        { role: "experiment", directionId: "house", subgenreId: "deep-house" },
      ],
    });
  });

  it.each(directions.map((direction) => direction.id))("restores the recommendation of %s ideas", (id) => {
    const recommendation = recommendCreativeDirections(answersOf(id));
    expect(recommendationFromBrief(briefFromRecommendation(recommendation))).toEqual(recommendation);
  });

  it("restores every brief saved from another idea, with each direction left out", () => {
    let needingExclusion = 0;
    for (const picked of directions) {
      for (const excluded of directions) {
        if (picked === excluded) {
          continue;
        }
        const answers = answersOf(picked.id);
        const brief = briefFromRecommendation(recommendCreativeDirectionsExcluding(answers, [excluded.id]));
        const restored = recommendationFromBrief(brief);
        expect(restored, `${picked.id} without ${excluded.id}`).not.toBeNull();
        expect(sameChoices(briefFromRecommendation(restored!).choices, brief.choices)).toBe(true);
        if (!sameChoices(briefFromRecommendation(recommendCreativeDirections(answers)).choices, brief.choices)) {
          needingExclusion += 1;
        }
      }
    }
    // Some of them only reproduce with the exclusion; a plain recomputation would lose them.
    expect(needingExclusion).toBeGreaterThan(0);
  });

  it.each<[string, (brief: CreativeBriefDraft) => void]>([
    ["another catalog version", (brief) => void (brief.catalogVersion = 2)],
    ["another brief version", (brief) => void (brief.briefVersion = 2)],
    ["an answer outside the options", (brief) => void (brief.answers.moods = ["nostalgic"])],
    ["an influence changed to another direction", (brief) => void (brief.choices[1]!.directionId = "techno")],
    ["a subgenre changed", (brief) => void (brief.choices[0]!.subgenreId = null)],
    ["a missing choice", (brief) => void brief.choices.pop()],
  ])("gives null for %s", (_case, edit) => {
    const brief = briefFromRecommendation(recommendCreativeDirections(answersOf("techno")));
    edit(brief);
    expect(recommendationFromBrief(brief)).toBeNull();
  });
});
