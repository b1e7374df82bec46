import { invoke } from "../../platform/bridge";
import type { PathAvailability } from "../../records/pathAvailability";
import type { AnalysisHistoryEntry, NewAnalysisHistoryEntry } from "../../records/history";

/**
 * The interface's only way to the stored history. Answers come back unchanged; failures reject
 * with the core's text, which callers map for display.
 */
export const HistoryClient = {
  loadAnalysisHistory(): Promise<AnalysisHistoryEntry[]> {
    return invoke("load_analysis_history");
  },
  addAnalysisHistoryEntry(entry: NewAnalysisHistoryEntry): Promise<AnalysisHistoryEntry[]> {
    return invoke("add_analysis_history_entry", { entry });
  },
  importAnalysisHistoryEntry(entry: AnalysisHistoryEntry): Promise<AnalysisHistoryEntry[]> {
    return invoke("import_analysis_history_entry", { entry });
  },
  clearAnalysisHistory(): Promise<AnalysisHistoryEntry[]> {
    return invoke("clear_analysis_history");
  },
  deleteAnalysisHistoryEntry(entryId: string): Promise<AnalysisHistoryEntry[]> {
    return invoke("delete_analysis_history_entry", { entryId });
  },
  /** One call for the whole list, repeats included: the core answers each distinct path once. */
  checkAnalysisHistoryPaths(paths: readonly string[]): Promise<PathAvailability[]> {
    return invoke("check_analysis_history_paths", { paths: [...paths] });
  },
};
