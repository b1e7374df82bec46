import { describe, expect, it } from "vitest";
import { ProductionKnowledgeCatalog, type ProductionKnowledgeCatalogData } from "./knowledgeCatalog";
import { catalogIssues } from "./knowledgeCatalogChecks";
import { dawText, findIntentOption, intentText, ProductionOptionsCatalog } from "./productionOptionsCatalog";
import { PROJECT_INTENTS } from "../../records/production";

function edited(edit: (catalog: ProductionKnowledgeCatalogData) => void): ProductionKnowledgeCatalogData {
  const catalog = structuredClone(ProductionKnowledgeCatalog) as ProductionKnowledgeCatalogData;
  edit(catalog);
  return catalog;
}

const codesAndPaths = (catalog: ProductionKnowledgeCatalogData) =>
  catalogIssues(catalog).map((issue) => [issue.code, issue.path, issue.message]);

describe("production knowledge catalog", () => {
  it("passes its own check and gives each intent its step count", () => {
    expect(catalogIssues(ProductionKnowledgeCatalog)).toEqual([]);
    expect(ProductionKnowledgeCatalog.entries).toHaveLength(27);
    const counts = PROJECT_INTENTS.map(
      (intent) => ProductionKnowledgeCatalog.entries.filter((entry) => entry.appliesToIntents.includes(intent)).length,
    );
    expect(counts).toEqual([15, 15, 27, 27, 21]);
    const first = ProductionKnowledgeCatalog.entries[0]!;
    expect(first.guidance).toHaveLength(3);
    expect(ProductionKnowledgeCatalog.entries.slice(1).every((entry) => entry.guidance.length === 2)).toBe(true);
  });

  it("only prescribes steps in areas every applicable intent requires", () => {
    for (const entry of ProductionKnowledgeCatalog.entries) {
      for (const intent of entry.appliesToIntents) {
        expect(findIntentOption(intent)!.requiredWorkflowAreas).toContain(entry.workflowArea);
      }
    }
  });

  it("reports broken catalogs with codes, paths and messages", () => {
    expect(
      codesAndPaths(
        edited((catalog) => {
          catalog.catalogVersion = 0;
          catalog.status = "retired" as "draft";
          const second = catalog.entries[1]!;
          second.id = "Build_Groove";
          second.sequence = 10;
          second.appliesToIntents = ["beat", "beat", "podcast" as "beat"];
          second.title.ru = "  ";
          second.guidance[1]!.en = "";
        }),
      ),
    ).toEqual([
      ["version", "catalogVersion", "Catalog version must be a positive integer."],
      ["unknown", "status", "Unknown catalog status: retired."],
      ["duplicate", "entries.sequence[1]", "Duplicate value: 10."],
      ["unknown", "entries[1].id", "Identifier must use lowercase kebab-case."],
      ["range", "entries[1].sequence", "Published knowledge entries must be ordered by sequence."],
      ["duplicate", "entries[1].appliesToIntents[1]", "Duplicate value: beat."],
      ["unknown", "entries[1].appliesToIntents[2]", "Unknown value: podcast."],
      ["empty", "entries[1].title.ru", "Value must not be empty."],
      ["empty", "entries[1].guidance[1].en", "Value must not be empty."],
    ]);
    expect(codesAndPaths(edited((catalog) => void (catalog.entries = [])))).toEqual([
      ["empty", "entries", "Published production knowledge catalog must not be empty."],
    ]);
    expect(
      codesAndPaths(
        edited((catalog) => {
          catalog.entries[2]!.id = catalog.entries[0]!.id;
          catalog.entries[3]!.sequence = 20000;
          catalog.entries[4]!.appliesToIntents = [];
          catalog.entries[5]!.guidance = [];
        }),
      ).map(([code, path]) => `${code} ${path}`),
    ).toEqual([
      "duplicate entries[2]",
      "range entries[3].sequence",
      "range entries[4].sequence",
      "empty entries[4].appliesToIntents",
      "empty entries[5].guidance",
    ]);
  });
});

describe("production options catalog", () => {
  it("keeps the profile vocabularies in declaration order", () => {
    expect(ProductionOptionsCatalog.catalogVersion).toBe(2);
    expect(ProductionOptionsCatalog.projectIntents.map((intent) => intent.id)).toEqual([...PROJECT_INTENTS]);
    expect(findIntentOption("recording-mix")!.requiredWorkflowAreas).toEqual([
      "vocal-recording",
      "vocal-editing",
      "mixing",
      "mastering",
      "export",
    ]);
    expect(findIntentOption("podcast")).toBeUndefined();
  });

  it("looks option texts up by id and refuses unknown ids", () => {
    expect(dawText("other", "en").label).toBe("Other DAW");
    expect(intentText("rap-track", "en").label).toBe("Rap or spoken track");
    expect(() => dawText("cubase", "en")).toThrow("Unknown production option: cubase.");
  });
});
