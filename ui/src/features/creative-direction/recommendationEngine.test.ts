import { describe, expect, it } from "vitest";
import type { CreativeDirectionCatalogData } from "./catalogTypes";
import type { CreativeQuestionnaireAnswers } from "../../records/creative";
import { boomBapAnswers } from "./creativeFixtures";
import { CreativeDirectionCatalog } from "./directionCatalog";
import { selectionFromAnswers } from "./facetSelection";
import { CreativeQuestionnaire } from "./questionnaire";
import {
  BUILT_IN_CONFIGURATION,
  bestSubgenreId,
  facetWeightSum,
  matchStrength,
  recommendCreativeDirections,
  recommendCreativeDirectionsExcluding,
  roundScore,
  scoreDirection,
} from "./recommendationEngine";

function editedCatalog(edit: (catalog: CreativeDirectionCatalogData) => void): CreativeDirectionCatalogData {
  const catalog = structuredClone(CreativeDirectionCatalog) as CreativeDirectionCatalogData;
  edit(catalog);
  return catalog;
}

const directionOf = (catalog: CreativeDirectionCatalogData, id: string) =>
  catalog.directions.find((direction) => direction.id === id)!;

describe("recommendation engine", () => {
  it("sums the facet weights in facet order and rounds halves up", () => {
    expect(facetWeightSum()).toBe(7.000000000000001);
    expect(roundScore(0.00005)).toBe(0.0001);
    expect(roundScore(0.12345)).toBe(0.1235);
    expect(roundScore(0.5 / 3)).toBe(0.1667);
  });

  it("recommends a foundation, the runner-up and a contrasting experiment", () => {
    const result = recommendCreativeDirections(boomBapAnswers);
    expect(result.briefVersion).toBe(1);
    expect(result.catalogVersion).toBe(1);
    expect(result.answers).toEqual(boomBapAnswers);
    expect(result.answers.moods).not.toBe(boomBapAnswers.moods);
    expect(
      result.recommendations.map((entry) => [
        entry.role,
        entry.directionId,
        entry.subgenreId,
        entry.normalizedScore,
        entry.matchStrength,
        entry.matchedFacets,
        entry.tradeoffFacets,
        entry.contrastWithFoundation,
      ]),
    ).toEqual([
      [
        "foundation",
        "hip-hop",
        "boom-bap",
        0.9524,
        "strong",
        ["moods", "energies", "grooves", "densities", "vocals", "contexts", "instruments"],
        [],
        [],
      ],
      [
        "influence",
        "rnb-soul",
        "neo-soul",
        0.6643,
        "compatible",
        ["moods", "grooves", "contexts", "energies", "densities", "instruments"],
        ["vocals"],
        ["vocals", "instruments", "moods"],
      ],
      [
        "experiment",
        "house",
        "deep-house",
        0.4278,
        "compatible",
        ["energies", "densities", "moods", "instruments"],
        ["grooves", "vocals", "contexts"],
        ["grooves", "vocals", "contexts", "moods", "instruments"],
      ],
    ]);
    // The experiment is the seventh by score alone: its contrast with hip-hop lifts it past four others.
    const ranked = CreativeDirectionCatalog.directions
      .map((direction) => scoreDirection(direction, selectionFromAnswers(boomBapAnswers)))
      .sort((a, b) => b.normalizedScore - a.normalizedScore);
    expect(ranked.map((scored) => scored.profile.id).indexOf("house")).toBe(6);
    expect(result.recommendations[0]!.facetMatches[5]).toEqual({
      facet: "instruments",
      selectedIds: ["samples", "electronic-drums", "piano-keys"],
      matchedIds: ["samples", "electronic-drums"],
      normalizedScore: 0.6667,
    });
  });

  it("orders equal scores by id, not by catalog position", () => {
    const catalog = editedCatalog((c) => {
      directionOf(c, "garage-bass").signals = structuredClone(directionOf(c, "drum-bass").signals);
      c.directions.reverse();
    });
    const answers: CreativeQuestionnaireAnswers = {
      ...boomBapAnswers,
      moods: ["tense"],
      energy: "high",
      grooves: ["broken"],
      density: "dense",
      vocals: ["chopped"],
      instruments: ["synth-bass"],
      contexts: ["club"],
    };
    const result = recommendCreativeDirections(answers, { ...BUILT_IN_CONFIGURATION, catalog });
    expect(result.recommendations.map((entry) => entry.directionId).slice(0, 2)).toEqual([
      "drum-bass",
      "garage-bass",
    ]);
  });

  it("uses the whole catalog when fewer than three candidates remain", () => {
    const ids = CreativeDirectionCatalog.directions.map((direction) => direction.id);
    const tenExcluded = ids.filter((id) => id !== "pop" && id !== "techno");
    const fromAll = recommendCreativeDirections(boomBapAnswers);
    expect(recommendCreativeDirectionsExcluding(boomBapAnswers, tenExcluded)).toEqual(fromAll);

    const nineExcluded = ids.filter((id) => !["pop", "techno", "lofi-chill"].includes(id));
    const roles = recommendCreativeDirectionsExcluding(boomBapAnswers, [...nineExcluded, "not-a-direction"]);
    expect(roles.recommendations.map((entry) => entry.directionId)).toEqual(["lofi-chill", "pop", "techno"]);
  });

  it("picks the subgenre by fraction of accent signals, then count, then id", () => {
    const direction = structuredClone(directionOf(CreativeDirectionCatalog as CreativeDirectionCatalogData, "hip-hop"));
    const selection = selectionFromAnswers({
      ...boomBapAnswers,
      moods: ["calm"],
      grooves: ["straight"],
      vocals: ["melodic"],
      instruments: ["synths"],
      contexts: ["club"],
      energy: "low",
      density: "dense",
    });
    expect(bestSubgenreId(direction, selection)).toBeNull();

    const [first, second, third] = direction.subgenres as [
      (typeof direction.subgenres)[0],
      (typeof direction.subgenres)[0],
      (typeof direction.subgenres)[0],
    ];
    first.id = "zeta";
    first.accentSignals = ["mood:calm", "groove:swung", "vocal:rap"]; // 1 of 3
    second.id = "beta";
    second.accentSignals = ["groove:straight", "vocal:rap", "mood:warm", "energy:high"]; // 1 of 4
    third.id = "omega";
    third.accentSignals = ["energy:low", "groove:swung", "vocal:rap"]; // 1 of 3
    expect(bestSubgenreId(direction, selection)).toBe("omega");
    second.accentSignals = ["groove:straight", "vocal:melodic", "mood:warm", "energy:high", "context:live"]; // 2 of 5
    expect(bestSubgenreId(direction, selection)).toBe("beta");
    second.accentSignals = ["groove:straight", "vocal:melodic", "mood:warm"]; // 2 of 3
    third.accentSignals = ["energy:low", "density:dense", "vocal:rap"]; // 2 of 3
    expect(bestSubgenreId(direction, selection)).toBe("beta");
  });

  it.each([
    [0.72, "strong"],
    [0.7199, "compatible"],
    [0.42, "compatible"],
    [0.4199, "exploratory"],
  ] as const)("labels a score of %s as %s", (score, strength) => {
    expect(matchStrength(score)).toBe(strength);
  });

  it("refuses invalid answers with one line per issue", () => {
    const answers = { ...boomBapAnswers, moods: ["warm", "dark", "calm", "tense"], energy: "loud" };
    const expected = [
      "Invalid creative questionnaire answers:",
      "- answers.moods: Select 1-3 values.",
      "- answers.energy: Unknown questionnaire value: loud.",
    ].join("\n");
    expect(() => recommendCreativeDirections(answers)).toThrow(expected);
    expect(() => recommendCreativeDirectionsExcluding(answers, ["pop"])).toThrow(expected);
    const repeated = { ...boomBapAnswers, grooves: ["swung", "swung"], instruments: ["samples", "kazoo"] };
    expect(() => recommendCreativeDirections(repeated)).toThrow(
      [
        "Invalid creative questionnaire answers:",
        "- answers.grooves: Values must be unique.",
        "- answers.instruments[1]: Unknown questionnaire value: kazoo.",
      ].join("\n"),
    );
  });

  it("checks the catalog before the answers", () => {
    const catalog = editedCatalog((c) => {
      c.directions[0]!.signals.moods = [];
    });
    expect(() =>
      recommendCreativeDirections(
        { ...boomBapAnswers, energy: "loud" },
        { catalog, questionnaire: CreativeQuestionnaire },
      ),
    ).toThrow("Invalid creative direction catalog:\n- directions[0].signals.moods: Signal group must not be empty.");
  });
});
