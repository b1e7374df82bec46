import { vi } from "vitest";
import type { AnalysisHistoryEntry } from "../records/history";
import type { ReleaseManualItem, TrackProject, TrackProjectVersion } from "../records/projects";
import type { ProjectActions } from "../features/projects/projectActions";
import { releaseManualItemCatalog } from "../features/projects/releaseReadiness";
import { analysisResult } from "./analysisFixtures";

/** A stored check of a 16-bit stereo WAV whose format suits the streaming target. */
export function historyEntry(overrides: Partial<AnalysisHistoryEntry> = {}): AnalysisHistoryEntry {
  const path = overrides.path ?? "/music/mix.wav";
  const fileName = path.split("/").pop() ?? path;
  return {
    id: "entry-1",
    path,
    fileName,
    format: "wav",
    targetId: "streaming",
    score: 8.4,
    status: "improve",
    createdAtMs: 1_760_000_000_000,
    analysis: analysisResult(),
    fileInfo: {
      path,
      fileName,
      extension: "wav",
      format: "wav",
      formatLabel: "WAV",
      codec: "pcm_s16le",
      fileSizeBytes: 32_000_000,
      durationSeconds: 183.2667,
      sampleRate: 44100,
      channels: 2,
      bitDepth: 16,
      sampleFrames: 8_082_061,
    },
    triggeredRules: [],
    primaryRecommendationKey: null,
    exportCheck: {
      status: "pass",
      passedCount: 1,
      warningCount: 0,
      findings: [
        { id: "format", category: "format", severity: "pass", messageKey: "exportChecker.finding.formatRecommended", replacements: {} },
      ],
    },
    appVersion: "1.0.0",
    scoringVersion: "1",
    ...overrides,
  };
}

export function projectVersion(index: number, overrides: Partial<TrackProjectVersion> = {}): TrackProjectVersion {
  return {
    id: `version-${index}`,
    label: `Version ${index}`,
    notes: "",
    addedAtMs: 1_760_000_000_000 + index * 60_000,
    historyEntry: historyEntry({ id: `entry-${index}`, path: `/music/mix-v${index}.wav` }),
    ...overrides,
  };
}

export function defaultManualItems(): ReleaseManualItem[] {
  return releaseManualItemCatalog.map((row) => ({ id: row.id, enabled: row.defaultEnabled, completed: false }));
}

export function trackProject(overrides: Partial<TrackProject> = {}): TrackProject {
  return {
    id: "project-1",
    name: "Night Drive",
    createdAtMs: 1_760_000_000_000,
    updatedAtMs: 1_760_000_000_000,
    status: "mix",
    notes: "",
    notesUpdatedAtMs: 1_760_000_000_000,
    referencePath: null,
    referenceId: null,
    linkedFiles: [],
    versions: [],
    releaseReadiness: { finalAnalysisId: null, manualItems: defaultManualItems(), customItems: [] },
    creativeBrief: null,
    productionProfile: null,
    productionPlan: null,
    ...overrides,
  };
}

/** Project actions that do nothing but record their calls; never busy, every path unknown. */
export function fakeProjectActions(): ProjectActions {
  return {
    busy: false,
    availability: new Map(),
    runBusy: vi.fn(async () => true),
    replaceProjects: vi.fn(),
    showMessage: vi.fn(),
    showError: vi.fn(),
    onStatusChange: vi.fn(),
  };
}
