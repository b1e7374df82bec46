import { useEffect } from "react";
import { destroyWindow, onCloseRequested } from "../platform/bridge";
import { createCloseFlow } from "./closeFlow";
import type { SettingsController } from "./settingsController";

const CLOSE_FLUSH_LIMIT_MS = 5000;

/** Closing the window: write pending saves first, then destroy the window ourselves. */
export function useWindowClose(controller: SettingsController, desktop: boolean): void {
  useEffect(() => {
    if (!desktop) {
      return;
    }
    const handleCloseRequest = createCloseFlow({
      flushes: [() => controller.flush()],
      destroy: destroyWindow,
      timeoutMs: CLOSE_FLUSH_LIMIT_MS,
    });
    let ended = false;
    let stop: (() => void) | null = null;
    onCloseRequested(handleCloseRequest).then(
      (unlisten) => {
        if (ended) {
          unlisten();
        } else {
          stop = unlisten;
        }
      },
      () => undefined,
    );
    return () => {
      ended = true;
      stop?.();
    };
  }, [controller, desktop]);
}
