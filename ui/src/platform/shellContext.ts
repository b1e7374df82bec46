// What the shell decided about the page it runs in, once, at its start; views read it here
// instead of asking the platform themselves.
import { createContext, useContext } from "react";
import { isDesktopShell } from "./bridge";

export interface ShellInfo {
  /** Inside the desktop application: the core's commands, dialogs and events answer. */
  desktop: boolean;
}

export const ShellContext = createContext<ShellInfo | null>(null);

/** The surrounding shell's answer; a view mounted on its own (as in its tests) asks the page. */
export function useShell(): ShellInfo {
  return useContext(ShellContext) ?? { desktop: isDesktopShell() };
}
