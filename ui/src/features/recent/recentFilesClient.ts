import { invoke } from "../../platform/bridge";
import type { CurrentSession, RecentFile } from "../../records/recent";

export type { CurrentSession, RecentFile } from "../../records/recent";

export const RecentFilesClient = {
  loadRecentFiles(): Promise<RecentFile[]> {
    return invoke("load_recent_files");
  },
  addRecentFile(path: string): Promise<RecentFile[]> {
    return invoke("add_recent_file", { path });
  },
  openRecentFile(path: string): Promise<CurrentSession> {
    return invoke("open_recent_file", { path });
  },
  loadCurrentSession(): Promise<CurrentSession> {
    return invoke("load_current_session");
  },
  clearCurrentSession(): Promise<CurrentSession> {
    return invoke("clear_current_session");
  },
};

/** The last path component, or the whole path when that is empty. */
export function fileNameOfPath(path: string): string {
  const name = path.split(/[/\\]/).pop() ?? "";
  return name === "" ? path : name;
}
