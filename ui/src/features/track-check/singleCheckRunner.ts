// The one single-file check at a time. The shell owns the runner, so a check started in Track
// Check finishes, reaches the shell and is stored even when the section was left meanwhile.
import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import { AnalysisJobClient, listenAnalysisProgress } from "../audio/audioClient";
import type { AudioAnalysisResult, AudioFileInfo, JobProgressEvent } from "../../records/audio";
import { HistoryClient } from "../history/historyClient";
import { buildHistoryEntry } from "../history/historyEntryBuilder";
import type { AnalysisHistoryEntry, NewAnalysisHistoryEntry } from "../../records/history";
import { describeCommandError, isCancelledError } from "../../i18n/commandError";
import { translate, type Language } from "../../i18n/translate";
import { isDesktopShell, type UnlistenFn } from "../../platform/bridge";
import type { TrackCheckSnapshot } from "../../sections/sectionTypes";

export type CheckSnapshot = TrackCheckSnapshot<AnalysisHistoryEntry>;

export interface CheckRunState {
  running: boolean;
  jobId: string | null;
  progress: number;
}

/** What a check reports to the shell; these callbacks must outlive the view that started it. */
export interface CheckRunSinks {
  language: () => Language;
  onSnapshot: (snapshot: CheckSnapshot | null) => void;
  onAnalysisComplete: () => void;
  onStatus: (message: string) => void;
}

export type CheckRunEvent =
  | { kind: "failed"; message: string }
  | { kind: "stored"; history: AnalysisHistoryEntry[] }
  | { kind: "storeFailed" };

export interface CheckRunDeps {
  analyse: (jobId: string, path: string) => Promise<AudioAnalysisResult>;
  cancel: (jobId: string) => Promise<boolean>;
  listenProgress: (handler: (event: JobProgressEvent) => void) => Promise<UnlistenFn>;
  addEntry: (entry: NewAnalysisHistoryEntry) => Promise<AnalysisHistoryEntry[]>;
  desktop: () => boolean;
  now: () => number;
}

const defaultDeps: CheckRunDeps = {
  analyse: AnalysisJobClient.analyse,
  cancel: AnalysisJobClient.cancel,
  listenProgress: listenAnalysisProgress,
  addEntry: HistoryClient.addAnalysisHistoryEntry,
  desktop: isDesktopShell,
  now: () => Date.now(),
};

const IDLE: CheckRunState = { running: false, jobId: null, progress: 0 };

export class SingleCheckRunner {
  private state: CheckRunState = IDLE;
  private readonly stateListeners = new Set<() => void>();
  private readonly eventListeners = new Set<(event: CheckRunEvent) => void>();

  constructor(private readonly deps: CheckRunDeps = defaultDeps) {}

  subscribe = (listener: () => void): (() => void) => {
    this.stateListeners.add(listener);
    return () => this.stateListeners.delete(listener);
  };

  getState = (): CheckRunState => this.state;

  /** Outcomes a mounted view shows on its own message lines. */
  onEvent(listener: (event: CheckRunEvent) => void): () => void {
    this.eventListeners.add(listener);
    return () => this.eventListeners.delete(listener);
  }

  private setState(next: CheckRunState) {
    this.state = next;
    for (const listener of this.stateListeners) {
      listener();
    }
  }

  private emit(event: CheckRunEvent) {
    for (const listener of this.eventListeners) {
      listener(event);
    }
  }

  /** Measures, assesses, hands the snapshot to the shell and stores the entry. Never rejects. */
  async run(file: AudioFileInfo, targetId: string, sinks: CheckRunSinks): Promise<void> {
    if (this.state.running) {
      return;
    }
    const jobId = `analysis-${this.deps.now()}`;
    this.setState({ running: true, jobId, progress: 0 });
    let unlisten: UnlistenFn | null = null;
    const finish = () => {
      unlisten?.();
      unlisten = null;
      this.setState(IDLE);
    };
    if (this.deps.desktop()) {
      try {
        unlisten = await this.deps.listenProgress((event) => {
          if (this.state.running && event.jobId === this.state.jobId) {
            this.setState({ ...this.state, progress: event.progress });
          }
        });
      } catch {
        sinks.onStatus(translate(sinks.language(), "analyzer.progressUnavailable"));
      }
    }
    let result: AudioAnalysisResult;
    try {
      result = await this.deps.analyse(jobId, file.path);
    } catch (error) {
      finish();
      const language = sinks.language();
      this.emit({ kind: "failed", message: describeCommandError(language, error) });
      sinks.onStatus(translate(language, isCancelledError(error) ? "analyzer.cancelled" : "analyzer.failed"));
      return;
    }
    finish();
    sinks.onStatus(translate(sinks.language(), "analyzer.complete"));
    const assessment = buildAnalysisAssessment({ analysis: result, audioInfo: file, targetId });
    const newEntry = buildHistoryEntry(file, result, assessment);
    const provisional: AnalysisHistoryEntry = { ...newEntry, id: jobId, createdAtMs: this.deps.now() };
    const snapshot = (entry: AnalysisHistoryEntry): CheckSnapshot => ({
      path: file.path,
      targetId: assessment.target.id,
      result,
      historyEntry: entry,
    });
    sinks.onSnapshot(snapshot(provisional));
    sinks.onAnalysisComplete();
    if (!this.deps.desktop()) {
      return;
    }
    try {
      const history = await this.deps.addEntry(newEntry);
      sinks.onSnapshot(snapshot(history[0] ?? provisional));
      this.emit({ kind: "stored", history });
    } catch {
      this.emit({ kind: "storeFailed" });
    }
  }

  /** Asks the core to stop the running job; the check then ends as cancelled. */
  cancel(sinks: Pick<CheckRunSinks, "language" | "onStatus">): string | null {
    const jobId = this.state.jobId;
    if (jobId === null) {
      return null;
    }
    this.deps.cancel(jobId).catch(() => undefined);
    const message = translate(sinks.language(), "analyzer.cancelling");
    sinks.onStatus(message);
    return message;
  }
}
