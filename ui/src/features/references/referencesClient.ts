import { invoke } from "../../platform/bridge";
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";
import { checkPathsInSlices } from "../../platform/pathAvailability";
import type { PathAvailability } from "../../records/pathAvailability";
import type { NewReferenceEntry, ReferenceEntry } from "../../records/references";

export type { NewReferenceEntry, ReferenceEntry } from "../../records/references";

export const ReferencesClient = {
  loadReferences(): Promise<ReferenceEntry[]> {
    return invoke("load_references");
  },
  addReferenceEntry(entry: NewReferenceEntry): Promise<ReferenceEntry[]> {
    return invoke("add_reference_entry", { entry });
  },
  updateReferenceEntry(
    referenceId: string,
    title: string,
    artist: string,
    tags: string[],
    comment: string,
  ): Promise<ReferenceEntry[]> {
    return invoke("update_reference_entry", { referenceId, title, artist, tags, comment });
  },
  relinkReferenceEntry(referenceId: string, file: AudioFileInfo, analysis: AudioAnalysisResult): Promise<ReferenceEntry[]> {
    return invoke("relink_reference_entry", { referenceId, path: file.path, fileName: file.fileName, file, analysis });
  },
  deleteReferenceEntry(referenceId: string): Promise<ReferenceEntry[]> {
    return invoke("delete_reference_entry", { referenceId });
  },
  revealReferenceFile(path: string): Promise<void> {
    return invoke("reveal_in_finder", { path }).then(() => undefined);
  },
  checkReferencePaths(paths: readonly string[]): Promise<PathAvailability[]> {
    return checkPathsInSlices("check_reference_paths", paths);
  },
};
