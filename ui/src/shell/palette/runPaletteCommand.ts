import { describeCommandError } from "../../i18n/commandError";
import type { Language } from "../../i18n/translate";
import type { StatusTone } from "../../components/UiKit";
import type { ShownSectionId } from "../sections";
import type { PaletteCommand } from "./paletteCommands";

/** The shell's operations a palette command is carried out with. */
export interface PaletteShellActions {
  language: () => Language;
  navigateTo: (section: ShownSectionId) => void;
  openStart: () => void;
  requestAudioFile: () => void;
  raiseDirectionRequest: () => void;
  raiseProductionRequest: () => void;
  showStatus: (message: string, tone: StatusTone) => void;
  clearCurrentSession: () => Promise<void>;
  onCurrentSessionCleared: () => void;
  closePalette: () => void;
}

/**
 * Carries out a chosen command. The palette closes at once, except while the session is being
 * cleared: it stays until that call has answered.
 */
export function runPaletteCommand(command: PaletteCommand, actions: PaletteShellActions): void {
  if (command.disabled === true) {
    actions.closePalette();
    return;
  }
  switch (command.id) {
    case "open-audio-file":
      actions.requestAudioFile();
      break;
    case "find-direction":
      actions.navigateTo("home");
      actions.raiseDirectionRequest();
      break;
    case "setup-production":
      actions.navigateTo("home");
      actions.raiseProductionRequest();
      break;
    case "open-start":
      actions.openStart();
      break;
    case "clear-current-session":
      actions.clearCurrentSession().then(
        () => {
          actions.onCurrentSessionCleared();
          actions.closePalette();
        },
        (error: unknown) => {
          actions.showStatus(describeCommandError(actions.language(), error), "danger");
          actions.closePalette();
        },
      );
      return;
    default:
      if (command.targetSectionId !== undefined) {
        actions.navigateTo(command.targetSectionId);
        actions.showStatus(command.title, "info");
      }
  }
  actions.closePalette();
}
