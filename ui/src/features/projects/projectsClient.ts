// Wrappers of the project commands and the small operations the Projects workspace builds on.
import { invoke } from "../../platform/bridge";
import { openFileDialog } from "../../platform/fileDialogs";
import type { AnalysisHistoryEntry } from "../../records/history";
import type { CreativeBriefDraft } from "../../records/creative";
import type { ProductionPlan, ProductionProfile } from "../../records/production";
import { checkPathsInSlices } from "../../platform/pathAvailability";
import type { PathAvailability } from "../../records/pathAvailability";
import {
  type TrackProject,
  type TrackProjectStatus,
  trackProjectStatusSchema,
  type TrackProjectVersion,
} from "../../records/projects";

/** The order of the status menu. */
export const trackProjectStatuses: readonly TrackProjectStatus[] = trackProjectStatusSchema.options;

export const ProjectsClient = {
  loadProjects: (): Promise<TrackProject[]> => invoke("load_track_projects"),
  createProject: (name: string): Promise<TrackProject[]> => invoke("create_track_project", { name }),
  addVersion: (projectId: string, label: string, notes: string, historyEntry: AnalysisHistoryEntry) =>
    invoke("add_project_version", { projectId, label, notes, historyEntry }),
  updateVersion: (projectId: string, versionId: string, label: string, notes: string) =>
    invoke("update_project_version", { projectId, versionId, label, notes }),
  rename: (projectId: string, name: string) => invoke("rename_track_project", { projectId, name }),
  setStatus: (projectId: string, status: TrackProjectStatus) =>
    invoke("set_track_project_status", { projectId, status }),
  saveNotes: (projectId: string, notes: string) => invoke("update_track_project_notes", { projectId, notes }),
  setCreativeBrief: (projectId: string, creativeBrief: CreativeBriefDraft | null) =>
    invoke("set_project_creative_brief", { projectId, creativeBrief }),
  setProductionProfile: (projectId: string, productionProfile: ProductionProfile | null) =>
    invoke("set_project_production_profile", { projectId, productionProfile }),
  setProductionPlan: (projectId: string, productionPlan: ProductionPlan | null) =>
    invoke("set_project_production_plan", { projectId, productionPlan }),
  addLinkedFile: (projectId: string, label: string, path: string) =>
    invoke("add_project_linked_file", { projectId, label, path }),
  deleteLinkedFile: (projectId: string, fileId: string) => invoke("delete_project_linked_file", { projectId, fileId }),
  reveal: (path: string): Promise<void> => invoke("reveal_in_finder", { path }).then(() => undefined),
  setReferencePath: (projectId: string, referencePath: string | null) =>
    invoke("set_track_project_reference", { projectId, referencePath }),
  setLibraryReference: (projectId: string, referenceId: string | null) =>
    invoke("set_track_project_reference_entry", { projectId, referenceId }),
  relinkVersion: (projectId: string, versionId: string, path: string, fileName: string, format: string) =>
    invoke("relink_project_version_source", { projectId, versionId, path, fileName, format }),
  deleteVersion: (projectId: string, versionId: string) => invoke("delete_project_version", { projectId, versionId }),
  deleteProject: (projectId: string) => invoke("delete_track_project", { projectId }),

  checkProjectPaths: (paths: readonly string[]): Promise<PathAvailability[]> =>
    checkPathsInSlices("check_project_paths", paths),

  /** One file of any kind; null when the dialog was cancelled. */
  async chooseLinkedFile(): Promise<string | null> {
    const chosen = await openFileDialog({
      multiple: false,
      directory: false,
      canCreateDirectories: false,
      fileAccessMode: "scoped",
    });
    return typeof chosen === "string" ? chosen : null;
  },
};

/** Versions are stored newest first, so the default pair is the previous version against the newest. */
export function pickComparisonVersions(
  project: TrackProject,
  fromId: string,
  toId: string,
): { from: TrackProjectVersion | null; to: TrackProjectVersion | null } {
  const byId = (id: string) => project.versions.find((version) => version.id === id);
  return {
    from: byId(fromId) ?? project.versions[1] ?? null,
    to: byId(toId) ?? project.versions[0] ?? null,
  };
}

/** Every path the projects refer to, each once, in the order first met. */
export function collectProjectPaths(projects: readonly TrackProject[]): string[] {
  const paths = new Set<string>();
  for (const project of projects) {
    if (project.referencePath) {
      paths.add(project.referencePath);
    }
    project.linkedFiles.forEach((file) => paths.add(file.path));
    project.versions.forEach((version) => paths.add(version.historyEntry.path));
  }
  return [...paths];
}

/** The last non-empty part of a path split at either slash. */
export function fileNameOfPath(path: string): string {
  const parts = path.split(/[/\\]/).filter((part) => part !== "");
  return parts[parts.length - 1] ?? path;
}
