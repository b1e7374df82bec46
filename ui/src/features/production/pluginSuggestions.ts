// Which catalog plugins to suggest for one plan step: the step's category, allowed by the budget,
// loadable by the DAW on this platform and still reviewed; stock first, at most three.
import { isReviewCurrent } from "./reviewCurrency";
import { PluginCatalog, type CatalogPlatform, type PluginAccessLevel, type PluginCatalogEntry } from "./pluginCatalog";
import type { PluginBudget, ProductionDawId } from "../../records/production";
import type { PluginCategory, PluginFormat } from "./productionVocabulary";

/** The platform the planner runs on. Linux has no row of its own in the catalog. */
export type PlannerPlatform = CatalogPlatform | "linux";

export const KNOWLEDGE_PLUGIN_CATEGORY: Readonly<Record<string, PluginCategory>> = {
  "control-low-end-and-space": "eq",
  "shape-vocal-eq": "eq",
  "control-vocal-dynamics": "compression",
  "manage-vocal-sibilance": "de-esser",
  "correct-vocal-pitch": "pitch",
  "align-vocal-timing": "timing-alignment",
  "capture-supporting-takes": "doubling",
  "add-vocal-saturation": "saturation",
  "place-vocal-in-space": "reverb-delay",
  "control-final-dynamics": "limiter",
};

const ACCESS_RANK: Record<PluginAccessLevel, number> = { stock: 0, free: 1, paid: 2 };

const BUDGET_ACCESS: Record<PluginBudget, PluginAccessLevel[]> = {
  "stock-only": ["stock"],
  "free-allowed": ["stock", "free"],
  "paid-allowed": ["stock", "free", "paid"],
};

export const HOST_FORMATS: Readonly<Record<ProductionDawId, Record<CatalogPlatform, PluginFormat[]>>> = {
  "fl-studio": { macos: ["au", "vst3"], windows: ["vst3"] },
  "logic-pro": { macos: ["au"], windows: [] },
  "ableton-live": { macos: ["au", "vst3"], windows: ["vst3"] },
  "fender-studio-pro": { macos: ["au", "vst3"], windows: ["vst3"] },
  other: { macos: ["au", "vst3", "standalone"], windows: ["vst3", "standalone"] },
};

/**
 * `windows` when the user-agent text names it in any case, `linux` when it names Linux, else
 * `macos`. Linux reads the Windows rows of the catalog: it is not macOS, so macOS-only items never
 * show there.
 */
export function detectPlatform(userAgent: string = globalThis.navigator?.userAgent ?? ""): PlannerPlatform {
  const text = userAgent.toLowerCase();
  if (text.includes("windows")) return "windows";
  if (text.includes("linux")) return "linux";
  return "macos";
}

function catalogPlatform(platform: PlannerPlatform): CatalogPlatform {
  return platform === "linux" ? "windows" : platform;
}

export interface PluginSuggestion {
  entry: PluginCatalogEntry;
  compatibleFormats: PluginFormat[];
}

export function suggestPlugins(
  knowledgeId: string,
  dawId: ProductionDawId,
  budget: PluginBudget,
  platform: PlannerPlatform,
  now: Date = new Date(),
  entries: readonly PluginCatalogEntry[] = PluginCatalog.entries,
): PluginSuggestion[] {
  const category = KNOWLEDGE_PLUGIN_CATEGORY[knowledgeId];
  if (!category) return [];
  const row = catalogPlatform(platform);
  const hostFormats = HOST_FORMATS[dawId][row];
  return entries
    .filter(
      (entry) =>
        entry.category === category &&
        BUDGET_ACCESS[budget].includes(entry.accessLevel) &&
        entry.supportedDawIds.includes(dawId) &&
        entry.platforms.includes(row) &&
        isReviewCurrent(entry.reviewedOn, now),
    )
    .map((entry) => ({
      entry,
      compatibleFormats: entry.accessLevel === "stock" ? [] : hostFormats.filter((format) => entry.formats.includes(format)),
    }))
    .filter((suggestion) => suggestion.entry.accessLevel === "stock" || suggestion.compatibleFormats.length > 0)
    .map((suggestion, index) => ({ suggestion, index }))
    .sort((a, b) => ACCESS_RANK[a.suggestion.entry.accessLevel] - ACCESS_RANK[b.suggestion.entry.accessLevel] || a.index - b.index)
    .slice(0, 3)
    .map(({ suggestion }) => suggestion);
}
