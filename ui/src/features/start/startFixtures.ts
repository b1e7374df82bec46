// Small projects and checks for the Start screen's tests.
import type { AnalysisHistoryEntry } from "../../records/history";
import type { TrackProject } from "../../records/projects";

export function projectFixture(id: string, name: string, updatedAtMs: number, overrides: Partial<TrackProject> = {}): TrackProject {
  return {
    id,
    name,
    createdAtMs: 1,
    updatedAtMs,
    status: "idea",
    notes: "",
    notesUpdatedAtMs: 0,
    referencePath: null,
    referenceId: null,
    linkedFiles: [],
    versions: [],
    releaseReadiness: { finalAnalysisId: null, manualItems: [], customItems: [] },
    creativeBrief: null,
    productionProfile: null,
    productionPlan: null,
    ...overrides,
  };
}

/** A check as the continue item reads it; the analysis itself plays no part there. */
export function checkFixture(id: string, fileName: string, createdAtMs: number, score: number): AnalysisHistoryEntry {
  return { id, fileName, createdAtMs, score, path: `/music/${fileName}` } as unknown as AnalysisHistoryEntry;
}
