import type { ShownSectionId } from "../sections";
import type { PaletteCommand } from "./paletteCommands";

/** Command-K on a Mac keyboard, Control-K elsewhere; both are accepted everywhere. */
export function isPaletteShortcut(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "k";
}

/** A section, or the track-planning flow that Start hosts. */
export type WorkspaceId = ShownSectionId | "production";

const FLOWS: Partial<Record<PaletteCommand["id"], WorkspaceId>> = {
  "find-direction": "home",
  "setup-production": "production",
};

/**
 * Marks as pending the commands whose workspace this build does not have yet; running one then
 * says so instead of opening an empty section.
 */
export function withPendingCommands(
  commands: readonly PaletteCommand[],
  hasWorkspace: (workspace: WorkspaceId) => boolean,
): PaletteCommand[] {
  return commands.map((command) => {
    const section = FLOWS[command.id] ?? command.targetSectionId;
    return section !== undefined && command.id !== "open-start" && !hasWorkspace(section)
      ? { ...command, pending: true }
      : command;
  });
}
