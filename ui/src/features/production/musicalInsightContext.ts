// The measured final version a project offers the planner: present only when the project's final
// analysis is one of its versions and carries a musical analysis.
import type { TrackProject } from "../../records/projects";
import type { MusicalInsightContext } from "./ProductionPlanView";

export function musicalInsightContextFromProject(
  project: Pick<TrackProject, "versions" | "releaseReadiness">,
): MusicalInsightContext | null {
  const finalId = project.releaseReadiness.finalAnalysisId;
  if (finalId === null) return null;
  const entry = project.versions.find((version) => version.historyEntry.id === finalId)?.historyEntry;
  const musicalAnalysis = entry?.analysis.musicalAnalysis;
  if (!entry || !musicalAnalysis) return null;
  return { sourceHistoryEntryId: entry.id, sourceFileName: entry.fileName, musicalAnalysis };
}
