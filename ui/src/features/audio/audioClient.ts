import { invoke, listen, type UnlistenFn } from "../../platform/bridge";
import { openFileDialog } from "../../platform/fileDialogs";
import type { AudioAnalysisResult, AudioFileInfo, BatchFolderScan, JobProgressEvent } from "../../records/audio";

export function inspectAudioFile(path: string): Promise<AudioFileInfo> {
  return invoke("inspect_audio_file", { path });
}

export const AnalysisJobClient = {
  analyse(jobId: string, path: string): Promise<AudioAnalysisResult> {
    return invoke("analyze_audio_file", { jobId, path });
  },
  /** True when a job with that id was running (it then stops with its cancelled text). */
  cancel(jobId: string): Promise<boolean> {
    return invoke("cancel_audio_analysis", { jobId });
  },
};

/** Every job's progress reaches the handler; callers keep the events of their own job id. */
export function listenAnalysisProgress(handler: (event: JobProgressEvent) => void): Promise<UnlistenFn> {
  return listen<JobProgressEvent>("analysis-progress", handler);
}

export const AudioFolderScan = {
  /** A folder chosen in the native dialog, or null when the user cancels. */
  async choose(): Promise<string | null> {
    const answer = await openFileDialog({
      directory: true,
      multiple: false,
      canCreateDirectories: false,
      fileAccessMode: "scoped",
    });
    return typeof answer === "string" ? answer : null;
  },
  scan(path: string): Promise<BatchFolderScan> {
    return invoke("scan_audio_folder", { path });
  },
};
