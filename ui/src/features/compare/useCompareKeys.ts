import { useEffect, useRef } from "react";
import { compareKeyAction, type CompareKeyAction } from "./compareKeyboard";

/**
 * The player's keys while `active`: each pressed key runs its action, except while a command is
 * still answering (`busy`). The newest actions are used without re-subscribing.
 */
export function useCompareKeys(active: boolean, busy: boolean, actions: Record<CompareKeyAction, () => void>): void {
  const state = useRef({ busy, actions });
  state.current = { busy, actions };

  useEffect(() => {
    if (!active) {
      return;
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (state.current.busy) {
        return;
      }
      const action = compareKeyAction(event);
      if (action === null) {
        return;
      }
      event.preventDefault();
      state.current.actions[action]();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [active]);
}
