// Debounced saving of project notes: one timer for every project, one save running at a time,
// pending saves kept in the order they were first scheduled.
import type { TrackProject } from "../../records/projects";
import { ProjectsClient } from "./projectsClient";

export interface PendingNotesSave {
  projectId: string;
  notes: string;
  onSaved?: (projects: TrackProject[]) => void;
  onError?: (error: unknown) => void;
}

export type NotesCallbacks = Pick<PendingNotesSave, "onSaved" | "onError">;

export class ProjectNotesSaver {
  private readonly pending = new Map<string, PendingNotesSave>();
  private timerId: ReturnType<typeof setTimeout> | null = null;
  private flushPromise: Promise<void> | null = null;

  constructor(
    readonly debounceMs: number,
    private readonly saveNotes: (projectId: string, notes: string) => Promise<TrackProject[]>,
  ) {}

  /** Replaces the project's earlier pending save and restarts the one shared wait. */
  schedule(projectId: string, notes: string, callbacks: NotesCallbacks = {}): void {
    // Deleting first would move the project to the end; replacing in place keeps the first order.
    this.pending.set(projectId, { projectId, notes, ...callbacks });
    this.cancelTimer();
    this.timerId = setTimeout(() => {
      this.timerId = null;
      void this.flush();
    }, this.debounceMs);
  }

  /** Whether a save for the project waits or runs. */
  isBusy(projectId: string): boolean {
    return this.pending.has(projectId) || this.running.has(projectId);
  }

  private readonly running = new Set<string>();

  async flush(): Promise<void> {
    this.cancelTimer();
    if (this.flushPromise) {
      await this.flushPromise;
      if (this.pending.size > 0) {
        await this.flush();
      }
      return;
    }
    if (this.pending.size === 0) {
      return;
    }
    const saves = [...this.pending.values()];
    this.pending.clear();
    this.flushPromise = this.persist(saves);
    try {
      await this.flushPromise;
    } finally {
      this.flushPromise = null;
    }
    if (this.pending.size > 0) {
      await this.flush();
    }
  }

  private async persist(saves: readonly PendingNotesSave[]): Promise<void> {
    for (const save of saves) {
      this.running.add(save.projectId);
      try {
        const projects = await this.saveNotes(save.projectId, save.notes);
        this.running.delete(save.projectId);
        save.onSaved?.(projects);
      } catch (error) {
        this.running.delete(save.projectId);
        save.onError?.(error);
      }
    }
  }

  private cancelTimer(): void {
    if (this.timerId !== null) {
      clearTimeout(this.timerId);
      this.timerId = null;
    }
  }
}

export const projectNotesSaver = new ProjectNotesSaver(500, (projectId, notes) =>
  ProjectsClient.saveNotes(projectId, notes),
);
