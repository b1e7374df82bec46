// The Start screen's offer to pick up the most recent work.
import type { AnalysisHistoryEntry } from "../../records/history";
import type { TrackProject } from "../../records/projects";

export type ContinueItem =
  | { kind: "project"; project: TrackProject }
  | { kind: "check"; entry: AnalysisHistoryEntry };

/**
 * The newest of the most recently updated project and the latest check; both lists come newest
 * first. A project changed in the same millisecond as the check was made wins.
 */
export function pickContinueItem(
  projects: readonly TrackProject[],
  history: readonly AnalysisHistoryEntry[],
): ContinueItem | null {
  const project = projects[0];
  const entry = history[0];
  if (project !== undefined && (entry === undefined || project.updatedAtMs >= entry.createdAtMs)) {
    return { kind: "project", project };
  }
  return entry !== undefined ? { kind: "check", entry } : null;
}
