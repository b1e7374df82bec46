import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../testing/fakeShell";
import { createCloseFlow } from "./closeFlow";

async function settle() {
  for (let turn = 0; turn < 6; turn += 1) {
    await Promise.resolve();
  }
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("createCloseFlow", () => {
  it("destroys the window only after every flush has finished, failed ones included", async () => {
    const settings = deferred<unknown>();
    const notes = deferred<unknown>();
    const destroy = vi.fn(async () => undefined);
    const request = createCloseFlow({ flushes: [() => settings.promise, () => notes.promise], destroy, timeoutMs: 5000 });
    request();
    settings.reject("Storage I/O error: disk full");
    await settle();
    expect(destroy).not.toHaveBeenCalled();
    // Requests while flushing are held as well.
    request();
    notes.resolve(null);
    await settle();
    expect(destroy).toHaveBeenCalledTimes(1);
  });

  it("still closes when a flush never settles, after the time limit", async () => {
    const destroy = vi.fn(async () => undefined);
    const request = createCloseFlow({ flushes: [() => new Promise(() => undefined)], destroy, timeoutMs: 5000 });
    request();
    await vi.advanceTimersByTimeAsync(4999);
    expect(destroy).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(destroy).toHaveBeenCalledTimes(1);
  });

  it("treats a flush that throws like a failed one, and destroys at once on a later request", async () => {
    const destroy = vi.fn(async () => {
      throw "window busy";
    });
    const request = createCloseFlow({
      flushes: [
        () => {
          throw new Error("disposed");
        },
      ],
      destroy,
      timeoutMs: 5000,
    });
    request();
    await settle();
    expect(destroy).toHaveBeenCalledTimes(1);
    request();
    expect(destroy).toHaveBeenCalledTimes(2);
  });
});
