import type { AppSettings } from "./settingsClient";

export const SCHEDULER_DISPOSED_MESSAGE = "Settings save scheduler was disposed.";

type TimerId = ReturnType<typeof setTimeout>;

interface Waiter {
  resolve: (settings: AppSettings) => void;
  reject: (error: unknown) => void;
}

interface FlushWaiter {
  resolve: (settings: AppSettings | null) => void;
  reject: (error: unknown) => void;
}

interface PendingSave {
  settings: AppSettings;
  waiters: Waiter[];
}

export interface SettingsSaveSchedulerOptions {
  debounceMs: number;
  saveSettings: (settings: AppSettings) => Promise<AppSettings>;
  onSaved: (stored: AppSettings) => void;
  onError: (failed: AppSettings, error: unknown) => void;
  setTimeoutFn?: (callback: () => void, ms: number) => TimerId;
  clearTimeoutFn?: (id: TimerId) => void;
}

function disposedError(): Error {
  return new Error(SCHEDULER_DISPOSED_MESSAGE);
}

/**
 * Writes settings one save at a time. A newer request replaces the waiting settings and inherits
 * the older callers' promises, so every promise settles with a save carrying its settings or newer.
 */
export class SettingsSaveScheduler {
  private readonly debounceMs: number;
  private readonly saveSettings: SettingsSaveSchedulerOptions["saveSettings"];
  private readonly onSaved: SettingsSaveSchedulerOptions["onSaved"];
  private readonly onError: SettingsSaveSchedulerOptions["onError"];
  private readonly setTimeoutFn: (callback: () => void, ms: number) => TimerId;
  private readonly clearTimeoutFn: (id: TimerId) => void;

  private timerId: TimerId | null = null;
  private pendingSave: PendingSave | null = null;
  private flushWaiters: FlushWaiter[] = [];
  private isSaving = false;
  private isDisposed = false;

  constructor(options: SettingsSaveSchedulerOptions) {
    this.debounceMs = options.debounceMs;
    this.saveSettings = options.saveSettings;
    this.onSaved = options.onSaved;
    this.onError = options.onError;
    this.setTimeoutFn = options.setTimeoutFn ?? ((callback, ms) => setTimeout(callback, ms));
    this.clearTimeoutFn = options.clearTimeoutFn ?? ((id) => clearTimeout(id));
  }

  schedule(settings: AppSettings): void {
    if (this.isDisposed) {
      return;
    }
    this.replacePending(settings);
    this.stopTimer();
    this.timerId = this.setTimeoutFn(() => {
      this.timerId = null;
      this.startPendingSave();
    }, this.debounceMs);
  }

  saveNow(settings: AppSettings): Promise<AppSettings> {
    if (this.isDisposed) {
      return Promise.reject(disposedError());
    }
    this.stopTimer();
    const promise = new Promise<AppSettings>((resolve, reject) => {
      this.replacePending(settings, { resolve, reject });
    });
    this.startPendingSave();
    return promise;
  }

  flush(): Promise<AppSettings | null> {
    if (this.isDisposed) {
      return Promise.reject(disposedError());
    }
    this.stopTimer();
    if (!this.isSaving && this.pendingSave === null) {
      return Promise.resolve(null);
    }
    const promise = new Promise<AppSettings | null>((resolve, reject) => {
      this.flushWaiters.push({ resolve, reject });
    });
    this.startPendingSave();
    return promise;
  }

  resume(): void {
    this.isDisposed = false;
  }

  dispose(): void {
    this.stopTimer();
    this.isDisposed = true;
    const waiters = this.pendingSave?.waiters ?? [];
    const flushWaiters = this.flushWaiters;
    this.pendingSave = null;
    this.flushWaiters = [];
    for (const waiter of [...waiters, ...flushWaiters]) {
      waiter.reject(disposedError());
    }
  }

  private replacePending(settings: AppSettings, waiter?: Waiter) {
    const waiters = this.pendingSave?.waiters ?? [];
    this.pendingSave = { settings, waiters: waiter ? [...waiters, waiter] : waiters };
  }

  private stopTimer() {
    if (this.timerId !== null) {
      this.clearTimeoutFn(this.timerId);
      this.timerId = null;
    }
  }

  private startPendingSave() {
    if (this.isDisposed || this.isSaving || this.pendingSave === null) {
      return;
    }
    const save = this.pendingSave;
    this.pendingSave = null;
    this.isSaving = true;

    let request: Promise<AppSettings>;
    try {
      request = this.saveSettings(save.settings);
    } catch (error) {
      request = Promise.reject(error);
    }
    request.then(
      (stored) => {
        if (!this.isDisposed && this.pendingSave === null) {
          this.onSaved(stored);
          this.settleFlushWaiters((waiter) => waiter.resolve(stored));
        }
        for (const waiter of save.waiters) {
          waiter.resolve(stored);
        }
        this.afterSave();
      },
      (error: unknown) => {
        if (!this.isDisposed) {
          this.onError(save.settings, error);
        }
        this.settleFlushWaiters((waiter) => waiter.reject(error));
        for (const waiter of save.waiters) {
          waiter.reject(error);
        }
        this.afterSave();
      },
    );
  }

  private settleFlushWaiters(settle: (waiter: FlushWaiter) => void) {
    const waiters = this.flushWaiters;
    this.flushWaiters = [];
    for (const waiter of waiters) {
      settle(waiter);
    }
  }

  private afterSave() {
    this.isSaving = false;
    if (!this.isDisposed && this.pendingSave !== null && this.timerId === null) {
      this.startPendingSave();
    }
  }
}
