import { describe, expect, it } from "vitest";
import { CreativeDirectionCatalog, findCreativeDirection } from "./directionCatalog";
import { directionSimilarity } from "./directionSimilarity";
import { ideaAnswers, pickIdeaDirection, pickWeight } from "./randomIdea";
import type { CreativePreferenceProfile } from "./tasteProfile";

const ids = CreativeDirectionCatalog.directions.map((direction) => direction.id);
const profile = (exploration: CreativePreferenceProfile["exploration"], ...favorites: string[]) =>
  ({ version: 1, favoriteDirectionIds: favorites, exploration }) as CreativePreferenceProfile;

describe("random idea", () => {
  it("weights favourites and strangers by exploration", () => {
    expect(pickWeight(profile("familiar", "pop"), true, 1)).toBe(9);
    expect(pickWeight(profile("familiar", "pop"), false, 0)).toBe(1);
    expect(pickWeight(profile("balanced", "pop"), true, 1)).toBe(6);
    expect(pickWeight(profile("balanced", "pop"), false, 0.5)).toBe(4);
    expect(pickWeight(profile("surprising", "pop"), true, 1)).toBe(0.75);
    expect(pickWeight(profile("surprising", "pop"), false, 0)).toBe(5);
  });

  it("measures similarity as the mean overlap of strong signals", () => {
    const techno = findCreativeDirection("techno")!;
    expect(directionSimilarity(techno, techno)).toBe(1);
    // Strong-signal overlaps of house and techno: moods 0/6, energies 2/2, grooves 1/3, densities 1/2,
    // vocals 1/3, instruments 3/4, contexts 2/2.
    expect(directionSimilarity(findCreativeDirection("house")!, techno)).toBeCloseTo(
      (0 + 1 + 1 / 3 + 1 / 2 + 1 / 3 + 3 / 4 + 1) / 7,
      10,
    );
  });

  it("picks uniformly without a profile, clamping the random number", () => {
    expect(pickIdeaDirection(null, [], 0).id).toBe("hip-hop");
    expect(pickIdeaDirection(null, [], 0.5).id).toBe(ids[6]);
    expect(pickIdeaDirection(null, [], 1).id).toBe("ambient-cinematic");
    expect(pickIdeaDirection(null, [], Number.NaN).id).toBe("hip-hop");
    expect(pickIdeaDirection(null, ["hip-hop"], 0).id).toBe("trap-drill");
    expect(pickIdeaDirection(profile("familiar", "polka"), [], 0.99).id).toBe("ambient-cinematic");
  });

  it("walks the weighted candidates in catalog order", () => {
    const familiar = profile("familiar", "techno");
    const weights = CreativeDirectionCatalog.directions.map((direction) =>
      direction.id === "techno" ? 9 : 1 + 6 * directionSimilarity(direction, findCreativeDirection("techno")!),
    );
    const total = weights.reduce((sum, weight) => sum + weight, 0);
    const before = weights.slice(0, 5).reduce((sum, weight) => sum + weight, 0);
    expect(pickIdeaDirection(familiar, [], (before + 0.001) / total).id).toBe("techno");
    expect(pickIdeaDirection(familiar, [], (before - 0.001) / total).id).toBe("house");
    expect(pickIdeaDirection(familiar, ["techno"], (before + 0.001) / total).id).not.toBe("techno");
  });

  it("answers each facet with its strongest signal and three instruments", () => {
    expect(ideaAnswers(findCreativeDirection("trap-drill")!)).toEqual({
      moods: ["dark"],
      energy: "high",
      grooves: ["half-time"],
      density: "sparse",
      vocals: ["rap"],
      instruments: ["808", "electronic-drums", "synths"],
      contexts: ["short-video"],
    });
  });
});
