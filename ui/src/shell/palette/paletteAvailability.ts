import type { ShownSectionId } from "../sections";
import type { PaletteCommand } from "./paletteCommands";

/** Command-K on a Mac keyboard, Control-K elsewhere; both are accepted everywhere. */
export function isPaletteShortcut(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "k";
}

// Direction and production are flows of the Start workspace.
const HOME_FLOWS: ReadonlySet<PaletteCommand["id"]> = new Set(["find-direction", "setup-production"]);

/**
 * Marks as pending the commands whose workspace this build does not have yet; running one then
 * says so instead of opening an empty section.
 */
export function withPendingCommands(
  commands: readonly PaletteCommand[],
  hasWorkspace: (section: ShownSectionId) => boolean,
): PaletteCommand[] {
  return commands.map((command) => {
    const section = HOME_FLOWS.has(command.id) ? "home" : command.targetSectionId;
    return section !== undefined && command.id !== "open-start" && !hasWorkspace(section)
      ? { ...command, pending: true }
      : command;
  });
}
