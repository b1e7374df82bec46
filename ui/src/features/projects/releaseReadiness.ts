// The release checklist as the interface sees it: the automatic checks read from the final
// version's stored check, the progress summary, and the wrappers of the checklist commands.
import { invoke } from "../../platform/bridge";
import type { CatalogKey } from "../../i18n/translate";
import type { AnalysisHistoryEntry } from "../../records/history";
import type { ReleaseCustomItem, ReleaseManualItem, TrackProject } from "../../records/projects";

export interface AutomaticReleaseItem {
  id: string;
  labelKey: CatalogKey;
  completed: boolean;
}

export interface ReleaseReadinessSummary {
  automaticCompleted: number;
  automaticTotal: number;
  checklistCompleted: number;
  checklistTotal: number;
  overallCompleted: number;
  overallTotal: number;
  overallPercent: number;
}

export interface ReleaseManualCatalogRow {
  id: string;
  labelKey: CatalogKey;
  defaultEnabled: boolean;
}

/** The sixteen release tasks in the order the core stores them. */
export const releaseManualItemCatalog: readonly ReleaseManualCatalogRow[] = [
  { id: "cover-ready", labelKey: "release.manual.coverReady", defaultEnabled: true },
  { id: "track-title-checked", labelKey: "release.manual.trackTitleChecked", defaultEnabled: true },
  { id: "artist-name-checked", labelKey: "release.manual.artistNameChecked", defaultEnabled: true },
  { id: "credits-recorded", labelKey: "release.manual.creditsRecorded", defaultEnabled: true },
  { id: "lyrics-prepared", labelKey: "release.manual.lyricsPrepared", defaultEnabled: true },
  { id: "instrumental-prepared", labelKey: "release.manual.instrumentalPrepared", defaultEnabled: false },
  { id: "clean-version-prepared", labelKey: "release.manual.cleanVersionPrepared", defaultEnabled: false },
  { id: "isrc-received", labelKey: "release.manual.isrcReceived", defaultEnabled: false },
  { id: "upc-received", labelKey: "release.manual.upcReceived", defaultEnabled: false },
  { id: "headphones-checked", labelKey: "release.manual.headphonesChecked", defaultEnabled: true },
  { id: "phone-checked", labelKey: "release.manual.phoneChecked", defaultEnabled: true },
  { id: "car-checked", labelKey: "release.manual.carChecked", defaultEnabled: true },
  { id: "mono-checked", labelKey: "release.manual.monoChecked", defaultEnabled: true },
  { id: "start-end-checked", labelKey: "release.manual.startEndChecked", defaultEnabled: true },
  { id: "release-date-chosen", labelKey: "release.manual.releaseDateChosen", defaultEnabled: true },
  { id: "delivered-to-distributor", labelKey: "release.manual.deliveredToDistributor", defaultEnabled: true },
];

const isFiniteNumber = (value: number | null | undefined): value is number =>
  typeof value === "number" && Number.isFinite(value);

const isPositive = (value: number | null | undefined): boolean => isFiniteNumber(value) && value > 0;

/**
 * The nine automatic checks of the final entry. An availability of null (no path check has
 * answered yet) counts as available; only a known missing file fails the first check.
 */
export function buildAutomaticReleaseItems(
  entry: AnalysisHistoryEntry | null,
  availability: boolean | null,
): AutomaticReleaseItem[] {
  const file = entry?.fileInfo ?? null;
  const analysis = entry?.analysis ?? null;
  const channels = file?.channels ?? analysis?.channels ?? null;
  const readable = analysis !== null && isPositive(analysis.durationSeconds) && isPositive(analysis.sampleFrames);
  const formatFinding = entry?.exportCheck?.findings.find((finding) => finding.category === "format");
  const rows: [string, CatalogKey, boolean][] = [
    ["final-audio-selected", "release.automatic.finalAudioSelected", entry !== null && availability !== false],
    ["format-suitable", "release.automatic.formatSuitable", formatFinding?.severity === "pass"],
    ["sample-rate-defined", "release.automatic.sampleRateDefined", isPositive(file?.sampleRate ?? analysis?.sampleRate)],
    ["bit-depth-defined", "release.automatic.bitDepthDefined", isPositive(file?.bitDepth)],
    ["true-peak-checked", "release.automatic.truePeakChecked", isFiniteNumber(analysis?.truePeakDbtp)],
    ["integrated-lufs-checked", "release.automatic.integratedLufsChecked", isFiniteNumber(analysis?.integratedLufs)],
    [
      "stereo-correlation-checked",
      "release.automatic.stereoCorrelationChecked",
      analysis !== null && (channels === 1 || isFiniteNumber(analysis.stereoCorrelation)),
    ],
    ["file-readable", "release.automatic.fileReadable", readable],
    ["technical-check-complete", "release.automatic.technicalCheckComplete", readable],
  ];
  return rows.map(([id, labelKey, completed]) => ({ id, labelKey, completed: entry !== null && completed }));
}

/** Counts the automatic checks and the switched-on tasks; the percentage rounds halves upwards. */
export function summarizeReleaseReadiness(
  automatic: readonly AutomaticReleaseItem[],
  manualItems: readonly ReleaseManualItem[],
  customItems: readonly ReleaseCustomItem[],
): ReleaseReadinessSummary {
  const counted = [...manualItems, ...customItems].filter((item) => item.enabled);
  const automaticCompleted = automatic.filter((item) => item.completed).length;
  const checklistCompleted = counted.filter((item) => item.completed).length;
  const overallCompleted = automaticCompleted + checklistCompleted;
  const overallTotal = automatic.length + counted.length;
  return {
    automaticCompleted,
    automaticTotal: automatic.length,
    checklistCompleted,
    checklistTotal: counted.length,
    overallCompleted,
    overallTotal,
    overallPercent: overallTotal === 0 ? 0 : Math.floor((overallCompleted / overallTotal) * 100 + 0.5),
  };
}

/** The version whose stored check is the project's final one, if any. */
export function finalVersionOf(project: TrackProject) {
  const id = project.releaseReadiness.finalAnalysisId;
  return id === null ? null : (project.versions.find((version) => version.historyEntry.id === id) ?? null);
}

export const ReleaseReadinessClient = {
  setFinalAnalysis(projectId: string, historyEntryId: string | null): Promise<TrackProject[]> {
    return invoke("set_project_final_analysis", { projectId, historyEntryId });
  },
  updateManualItem(projectId: string, itemId: string, enabled: boolean, completed: boolean): Promise<TrackProject[]> {
    return invoke("update_project_manual_item", { projectId, itemId, enabled, completed });
  },
  addCustomItem(projectId: string, label: string): Promise<TrackProject[]> {
    return invoke("add_project_custom_item", { projectId, label });
  },
  updateCustomItem(
    projectId: string,
    itemId: string,
    label: string,
    enabled: boolean,
    completed: boolean,
  ): Promise<TrackProject[]> {
    return invoke("update_project_custom_item", { projectId, itemId, label, enabled, completed });
  },
  deleteCustomItem(projectId: string, itemId: string): Promise<TrackProject[]> {
    return invoke("delete_project_custom_item", { projectId, itemId });
  },
  reset(projectId: string): Promise<TrackProject[]> {
    return invoke("reset_project_release_readiness", { projectId });
  },
};
