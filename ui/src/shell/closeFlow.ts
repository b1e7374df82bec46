export interface CloseFlowOptions {
  /** Pending saves to write before the window goes; each may fail or never settle. */
  flushes: ReadonlyArray<() => Promise<unknown>>;
  destroy: () => Promise<unknown>;
  /** Upper bound of the wait: a flush that never settles must not keep the window open. */
  timeoutMs: number;
  setTimeoutFn?: (callback: () => void, ms: number) => unknown;
}

/**
 * Handles the window's close requests (the shell holds the close while a handler is subscribed):
 * the first request writes what is pending, then destroys the window, whatever the outcome.
 */
export function createCloseFlow({ flushes, destroy, timeoutMs, setTimeoutFn = setTimeout }: CloseFlowOptions) {
  let closing = false;
  let flushing = false;

  const destroyNow = () => {
    closing = true;
    // A refused destroy leaves the flag set, so the next request tries again at once.
    destroy().catch(() => undefined);
  };

  return function handleCloseRequest(): void {
    if (closing) {
      destroyNow();
      return;
    }
    if (flushing) {
      return;
    }
    flushing = true;
    const settled = Promise.allSettled(
      flushes.map((flush) => {
        try {
          return flush();
        } catch (error) {
          return Promise.reject(error);
        }
      }),
    );
    const timedOut = new Promise<void>((resolve) => {
      setTimeoutFn(resolve, timeoutMs);
    });
    void Promise.race([settled, timedOut]).then(() => {
      flushing = false;
      destroyNow();
    });
  };
}
