import { describe, expect, it } from "vitest";
import { PluginCatalog, type PluginCatalogEntry } from "./pluginCatalog";
import { detectPlatform, suggestPlugins, type PlannerPlatform } from "./pluginSuggestions";
import { DAW_IDS, type PluginBudget, type ProductionDawId } from "../../records/production";

const NOW = new Date("2027-01-15T12:00:00.000Z");
const rows = (knowledgeId: string, dawId: ProductionDawId, budget: PluginBudget, platform: PlannerPlatform, now = NOW) =>
  suggestPlugins(knowledgeId, dawId, budget, platform, now).map((suggestion) => [
    suggestion.entry.id,
    suggestion.compatibleFormats.join(","),
  ]);

describe("plugin catalog", () => {
  it("holds 21 stock and 17 external entries with unique ids", () => {
    const entries = PluginCatalog.entries;
    expect(entries).toHaveLength(38);
    expect(new Set(entries.map((entry) => entry.id)).size).toBe(38);
    expect(entries.filter((entry) => entry.accessLevel === "stock")).toHaveLength(21);
    for (const entry of entries.filter((candidate) => candidate.accessLevel === "stock")) {
      expect(entry.formats).toEqual([]);
      expect(entry.supportedDawIds).toHaveLength(1);
    }
  });
});

describe("plugin suggestions", () => {
  it.each([
    ["pitch in Ableton Live, paid, macOS", ["correct-vocal-pitch", "ableton-live", "paid-allowed", "macos"], [
      ["ableton-auto-shift", ""],
      ["graillon-3-free", "au,vst3"],
      ["celemony-melodyne-5", "au,vst3"],
    ]],
    ["dynamics in another DAW, free, Windows", ["control-vocal-dynamics", "other", "free-allowed", "windows"], [["tdr-kotelnikov", "vst3"]]],
    ["dynamics in another DAW, free, Linux", ["control-vocal-dynamics", "other", "free-allowed", "linux"], [["tdr-kotelnikov", "vst3"]]],
    ["stock only in Fender Studio Pro", ["shape-vocal-eq", "fender-studio-pro", "stock-only", "macos"], []],
    ["Logic Pro on Windows", ["shape-vocal-eq", "logic-pro", "paid-allowed", "windows"], []],
    ["Logic Pro on Linux: no macOS-only stock", ["shape-vocal-eq", "logic-pro", "paid-allowed", "linux"], []],
    ["a step without a category", ["build-core-groove", "fl-studio", "paid-allowed", "macos"], []],
    ["reverb in FL Studio on Linux, at most three, stock first", ["place-vocal-in-space", "fl-studio", "paid-allowed", "linux"], [
      ["fl-fruity-reeverb-2", ""],
      ["valhalla-supermassive", "vst3"],
      ["valhalla-room", "vst3"],
    ]],
  ] as const)("for %s", (_name, [knowledgeId, dawId, budget, platform], expected) => {
    expect(rows(knowledgeId, dawId, budget, platform)).toEqual(expected);
  });

  it("has nothing free for timing alignment in any DAW", () => {
    for (const dawId of DAW_IDS) {
      expect(rows("align-vocal-timing", dawId, "free-allowed", "macos")).toEqual([]);
    }
  });

  it("sorts by access rank keeping catalog order within a rank", () => {
    const entry = (id: string, accessLevel: PluginCatalogEntry["accessLevel"]) => ({
      ...PluginCatalog.entries.find((candidate) => candidate.id === "tdr-nova")!,
      id,
      accessLevel,
    });
    const entries = [entry("paid-a", "paid"), entry("free-a", "free"), entry("paid-b", "paid"), entry("free-b", "free")];
    expect(suggestPlugins("shape-vocal-eq", "other", "paid-allowed", "macos", NOW, entries).map((s) => s.entry.id)).toEqual([
      "free-a",
      "free-b",
      "paid-a",
    ]);
  });

  it("hides every suggestion once the review is stale", () => {
    expect(rows("correct-vocal-pitch", "ableton-live", "paid-allowed", "macos", new Date("2027-07-31T00:00:00.001Z"))).toEqual([]);
    expect(rows("correct-vocal-pitch", "ableton-live", "paid-allowed", "macos", new Date("2027-07-31T00:00:00.000Z"))).toHaveLength(3);
  });

  it.each([
    ["Mozilla/5.0 (windows nt 10.0; Win64)", "windows"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", "linux"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "macos"],
    ["", "macos"],
  ])("detects the platform of %j", (userAgent, platform) => {
    expect(detectPlatform(userAgent)).toBe(platform);
  });
});
