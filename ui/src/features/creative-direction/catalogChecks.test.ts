import { describe, expect, it } from "vitest";
import { assertCreativeCatalog, creativeCatalogIssues } from "./catalogChecks";
import type { CreativeDirectionCatalogData } from "./catalogTypes";
import { CreativeDirectionCatalog, findCreativeDirection } from "./directionCatalog";

function editedCatalog(edit: (catalog: CreativeDirectionCatalogData) => void): CreativeDirectionCatalogData {
  const catalog = structuredClone(CreativeDirectionCatalog) as CreativeDirectionCatalogData;
  edit(catalog);
  return catalog;
}

const codesAndPaths = (catalog: CreativeDirectionCatalogData) =>
  creativeCatalogIssues(catalog).map((issue) => [issue.code, issue.path]);

describe("direction catalog", () => {
  it("publishes twelve checked directions with three subgenres and three reviewed tracks each", () => {
    expect(creativeCatalogIssues(CreativeDirectionCatalog)).toEqual([]);
    expect(CreativeDirectionCatalog.directions.map((direction) => direction.id)).toEqual([
      "hip-hop",
      "trap-drill",
      "pop",
      "rnb-soul",
      "house",
      "techno",
      "drum-bass",
      "garage-bass",
      "rock-alternative",
      "indie-bedroom",
      "lofi-chill",
      "ambient-cinematic",
    ]);
    for (const direction of CreativeDirectionCatalog.directions) {
      expect(direction.subgenres).toHaveLength(3);
      expect(direction.production.mixingRisks).toHaveLength(2);
      expect(direction.referenceCuration.tracks).toHaveLength(3);
      for (const track of direction.referenceCuration.tracks) {
        expect(track.searchQuery).toBe(`${track.artist} ${track.title}`);
        expect(track.preferredSearchPlatforms).toEqual(["yandex-music", "spotify", "apple-music", "youtube-music"]);
        expect(track.listenFor).toHaveLength(2);
      }
    }
  });

  it("finds a direction by its exact id only", () => {
    expect(findCreativeDirection("lofi-chill")).toBe(CreativeDirectionCatalog.directions[10]);
    expect(findCreativeDirection("LOFI-CHILL")).toBeUndefined();
    expect(findCreativeDirection("")).toBeUndefined();
  });

  it.each([
    [
      "one subgenre left",
      (c: CreativeDirectionCatalogData) => {
        c.directions[4]!.subgenres.splice(1);
      },
      [["count", "directions[4].subgenres"]],
    ],
    [
      "an accent value with a capital letter",
      (c: CreativeDirectionCatalogData) => {
        c.directions[0]!.subgenres[1]!.accentSignals[0] = "mood:Warm";
      },
      [["format", "directions[0].subgenres[1].accentSignals[0]"]],
    ],
    [
      "an unknown facet word",
      (c: CreativeDirectionCatalogData) => {
        c.directions[0]!.subgenres[0]!.accentSignals[2] = "tempo:fast";
      },
      [["format", "directions[0].subgenres[0].accentSignals[2]"]],
    ],
    [
      "a well-formed value the questionnaire does not offer",
      (c: CreativeDirectionCatalogData) => {
        c.directions[0]!.subgenres[0]!.accentSignals[2] = "mood:nostalgic";
      },
      [],
    ],
    [
      "weights 0 and 4",
      (c: CreativeDirectionCatalogData) => {
        c.directions[0]!.signals.moods[2]!.weight = 0;
        c.directions[1]!.signals.grooves[0]!.weight = 4;
      },
      [
        ["range", "directions[0].signals.moods[2].weight"],
        ["range", "directions[1].signals.grooves[0].weight"],
      ],
    ],
    [
      "an empty contexts group",
      (c: CreativeDirectionCatalogData) => {
        c.directions[3]!.signals.contexts = [];
      },
      [["empty", "directions[3].signals.contexts"]],
    ],
    [
      "tempo from 40 to 220",
      (c: CreativeDirectionCatalogData) => {
        c.directions[0]!.production.tempo.minBpm = 40;
        c.directions[0]!.production.tempo.maxBpm = 220;
      },
      [],
    ],
    [
      "tempo from 39 and a tempo running backwards",
      (c: CreativeDirectionCatalogData) => {
        c.directions[0]!.production.tempo.minBpm = 39;
        c.directions[1]!.production.tempo.minBpm = 100;
        c.directions[1]!.production.tempo.maxBpm = 90;
      },
      [
        ["range", "directions[0].production.tempo"],
        ["range", "directions[1].production.tempo"],
      ],
    ],
    [
      "a pending curation that still lists tracks",
      (c: CreativeDirectionCatalogData) => {
        c.directions[2]!.referenceCuration.status = "pending";
      },
      [
        ["status", "directions[2].referenceCuration.status"],
        ["status", "directions[2].referenceCuration.tracks"],
      ],
    ],
    [
      "a service address as search query, a year of null and of 1899",
      (c: CreativeDirectionCatalogData) => {
        const tracks = c.directions[5]!.referenceCuration.tracks;
        tracks[0]!.searchQuery = "HTTPS://music.example/track/1";
        tracks[1]!.releaseYear = null;
        tracks[2]!.releaseYear = 1899;
      },
      [
        ["format", "directions[5].referenceCuration.tracks[0].searchQuery"],
        ["range", "directions[5].referenceCuration.tracks[2].releaseYear"],
      ],
    ],
    [
      "a blank Russian name, a repeated id and bundled audio",
      (c: CreativeDirectionCatalogData) => {
        c.directions[0]!.name.ru = "  ";
        c.directions[1]!.id = "hip-hop";
        c.directions[6]!.referenceCuration.tracks[1]!.rightsMode = "bundled";
      },
      [
        ["duplicate", "directions"],
        ["empty", "directions[0].name.ru"],
        ["status", "directions[6].referenceCuration.tracks[1].rightsMode"],
      ],
    ],
  ])("reports %s", (_case, edit, expected) => {
    expect(codesAndPaths(editedCatalog(edit))).toEqual(expected);
  });

  it("throws a heading line and one line per issue", () => {
    const catalog = editedCatalog((c) => {
      c.directions[0]!.signals.moods[0]!.weight = 4;
      c.directions[2]!.signals.contexts = [];
    });
    expect(() => assertCreativeCatalog(catalog)).toThrow(
      [
        "Invalid creative direction catalog:",
        "- directions[0].signals.moods[0].weight: Signal weight must be 1, 2 or 3.",
        "- directions[2].signals.contexts: Signal group must not be empty.",
      ].join("\n"),
    );
    expect(() => assertCreativeCatalog(CreativeDirectionCatalog)).not.toThrow();
  });
});
