import { invoke } from "../../platform/bridge";

export interface RecentFile {
  path: string;
  addedAtMs: number;
}

export interface CurrentSession {
  activePath: string | null;
}

export const RecentFilesClient = {
  loadRecentFiles(): Promise<RecentFile[]> {
    return invoke<RecentFile[]>("load_recent_files");
  },
  addRecentFile(path: string): Promise<RecentFile[]> {
    return invoke<RecentFile[]>("add_recent_file", { path });
  },
  openRecentFile(path: string): Promise<CurrentSession> {
    return invoke<CurrentSession>("open_recent_file", { path });
  },
  loadCurrentSession(): Promise<CurrentSession> {
    return invoke<CurrentSession>("load_current_session");
  },
  clearCurrentSession(): Promise<CurrentSession> {
    return invoke<CurrentSession>("clear_current_session");
  },
};

/** The last path component, or the whole path when that is empty. */
export function fileNameOfPath(path: string): string {
  const name = path.split(/[/\\]/).pop() ?? "";
  return name === "" ? path : name;
}
