import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../testing/fakeShell";
import { SettingsSaveScheduler } from "./SettingsSaveScheduler";
import { defaultSettings, type AppSettings } from "./settingsClient";

const withSection = (activeSection: AppSettings["activeSection"]): AppSettings => ({
  ...defaultSettings,
  activeSection,
});
const A = withSection("projects");
const B = withSection("training");
const C = withSection("bpm");

async function settle() {
  for (let turn = 0; turn < 5; turn += 1) {
    await Promise.resolve();
  }
}

/** A scheduler whose saves wait until the test settles them, one by one, in order. */
function harness() {
  const saves: { settings: AppSettings; reply: ReturnType<typeof deferred<AppSettings>> }[] = [];
  const onSaved = vi.fn();
  const onError = vi.fn();
  const scheduler = new SettingsSaveScheduler({
    debounceMs: 250,
    saveSettings: (settings) => {
      const reply = deferred<AppSettings>();
      saves.push({ settings, reply });
      return reply.promise;
    },
    onSaved,
    onError,
  });
  const succeed = async (index: number) => {
    const save = saves[index]!;
    save.reply.resolve({ ...save.settings, onboardingVersion: 99 });
    await settle();
  };
  const fail = async (index: number, error: unknown) => {
    saves[index]!.reply.reject(error);
    await settle();
  };
  return { scheduler, saves, onSaved, onError, succeed, fail };
}

const stored = (settings: AppSettings) => ({ ...settings, onboardingVersion: 99 });

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("SettingsSaveScheduler", () => {
  it("collapses scheduled changes into one save 250 ms after the last", async () => {
    const { scheduler, saves, onSaved, succeed } = harness();
    scheduler.schedule(A);
    vi.advanceTimersByTime(100);
    scheduler.schedule(B);
    vi.advanceTimersByTime(100);
    scheduler.schedule(C);
    vi.advanceTimersByTime(249);
    expect(saves).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(saves.map((save) => save.settings)).toEqual([C]);
    await succeed(0);
    expect(onSaved).toHaveBeenCalledWith(stored(C));
  });

  it("lets saveNow take over a scheduled change and save at once", async () => {
    const { scheduler, saves } = harness();
    scheduler.schedule(A);
    const now = scheduler.saveNow(B);
    expect(saves.map((save) => save.settings)).toEqual([B]);
    vi.advanceTimersByTime(1000);
    expect(saves).toHaveLength(1);
    saves[0]!.reply.resolve(B);
    await expect(now).resolves.toEqual(B);
  });

  it("sends a newer save right after the one in flight and reports only the newest", async () => {
    const { scheduler, saves, onSaved, succeed } = harness();
    const first = scheduler.saveNow(B);
    const second = scheduler.saveNow(A);
    const third = scheduler.saveNow(C);
    expect(saves).toHaveLength(1);
    await succeed(0);
    expect(onSaved).not.toHaveBeenCalled();
    await expect(first).resolves.toEqual(stored(B));
    expect(saves.map((save) => save.settings)).toEqual([B, C]);
    await succeed(1);
    expect(onSaved).toHaveBeenCalledTimes(1);
    expect(onSaved).toHaveBeenCalledWith(stored(C));
    // The replaced request's promise settles with the save that carried the newer settings.
    await expect(second).resolves.toEqual(stored(C));
    await expect(third).resolves.toEqual(stored(C));
  });

  it("keeps a change scheduled during a save waiting for its own timer", async () => {
    const { scheduler, saves, succeed } = harness();
    void scheduler.saveNow(A);
    scheduler.schedule(B);
    await succeed(0);
    expect(saves).toHaveLength(1);
    vi.advanceTimersByTime(250);
    expect(saves.map((save) => save.settings)).toEqual([A, B]);
  });

  it("flushes: null at once when idle, else the waiting change at once", async () => {
    const { scheduler, saves, succeed } = harness();
    await expect(scheduler.flush()).resolves.toBeNull();
    scheduler.schedule(A);
    const flushed = scheduler.flush();
    expect(saves.map((save) => save.settings)).toEqual([A]);
    await succeed(0);
    await expect(flushed).resolves.toEqual(stored(A));
  });

  it("makes a flush wait for the newest save when a newer one queued behind the save in flight", async () => {
    const { scheduler, succeed } = harness();
    void scheduler.saveNow(A);
    const flushed = scheduler.flush();
    void scheduler.saveNow(B);
    let settled = false;
    void flushed.then(() => (settled = true));
    await succeed(0);
    expect(settled).toBe(false);
    await succeed(1);
    await expect(flushed).resolves.toEqual(stored(B));
  });

  it("rejects the failed save's promise and every flush, reports once, and keeps working", async () => {
    const { scheduler, onError, onSaved, fail, succeed } = harness();
    const now = scheduler.saveNow(A);
    const flushed = scheduler.flush();
    const failure = "Storage I/O error: disk full";
    await fail(0, failure);
    await expect(now).rejects.toBe(failure);
    await expect(flushed).rejects.toBe(failure);
    expect(onError).toHaveBeenCalledTimes(1);
    expect(onError).toHaveBeenCalledWith(A, failure);
    const later = scheduler.saveNow(B);
    await succeed(1);
    await expect(later).resolves.toEqual(stored(B));
    expect(onSaved).toHaveBeenCalledWith(stored(B));
  });

  it("rejects a flush even when a newer save is already waiting", async () => {
    const { scheduler, fail, saves } = harness();
    void scheduler.saveNow(A).catch(() => undefined);
    const flushed = scheduler.flush();
    const newer = scheduler.saveNow(B);
    await fail(0, "boom");
    await expect(flushed).rejects.toBe("boom");
    expect(saves.map((save) => save.settings)).toEqual([A, B]);
    saves[1]!.reply.resolve(B);
    await expect(newer).resolves.toEqual(B);
  });

  it("treats a save function that throws like a failed save", async () => {
    const onError = vi.fn();
    const scheduler = new SettingsSaveScheduler({
      debounceMs: 250,
      saveSettings: () => {
        throw new Error("sync failure");
      },
      onSaved: vi.fn(),
      onError,
    });
    await expect(scheduler.saveNow(A)).rejects.toThrow("sync failure");
    expect(onError).toHaveBeenCalledTimes(1);
  });

  it("refuses work once disposed and works again after resume", async () => {
    const { scheduler, saves, onSaved, succeed } = harness();
    scheduler.schedule(A);
    const pendingFlush = scheduler.flush();
    // The flush started the save of A; B now waits behind it.
    const waiting = scheduler.saveNow(B);
    scheduler.dispose();
    await expect(waiting).rejects.toThrow("Settings save scheduler was disposed.");
    await expect(pendingFlush).rejects.toThrow("Settings save scheduler was disposed.");
    await expect(scheduler.saveNow(C)).rejects.toThrow("Settings save scheduler was disposed.");
    await expect(scheduler.flush()).rejects.toThrow("Settings save scheduler was disposed.");
    scheduler.schedule(C);
    vi.advanceTimersByTime(1000);
    // The save in flight still ends, but reports nothing to a disposed owner.
    await succeed(0);
    expect(onSaved).not.toHaveBeenCalled();
    expect(saves).toHaveLength(1);

    scheduler.resume();
    const again = scheduler.saveNow(C);
    await succeed(1);
    await expect(again).resolves.toEqual(stored(C));
  });
});
