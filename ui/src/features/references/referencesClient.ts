import { invoke } from "../../platform/bridge";
import type { AudioAnalysisResult, AudioFileInfo } from "../audio/audioTypes";
import type { PathAvailability } from "../projects/projectTypes";
import type { NewReferenceEntry, ReferenceEntry } from "./referenceTypes";

export type { NewReferenceEntry, ReferenceEntry } from "./referenceTypes";

/** The most paths one availability check takes. */
export const REFERENCE_PATH_CHECK_SLICE = 250;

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
  /** Slices of 250, one after another; any failure fails the whole check. */
  async checkReferencePaths(paths: readonly string[]): Promise<PathAvailability[]> {
    const answers: PathAvailability[] = [];
    for (let start = 0; start < paths.length; start += REFERENCE_PATH_CHECK_SLICE) {
      const slice = paths.slice(start, start + REFERENCE_PATH_CHECK_SLICE);
      answers.push(...(await invoke("check_reference_paths", { paths: slice })));
    }
    return answers;
  },
};
