import type { StatusTone } from "../components/UiKit";
import { inspectAudioFile } from "../features/audio/audioClient";
import { describeCommandError } from "../i18n/commandError";
import { translate, type CatalogKey, type Language, type TranslationValues } from "../i18n/translate";
import type { AudioFileInfo } from "../records/audio";
import type { IntentStore } from "../sections/intents";
import type { HistoryEntryRef } from "../sections/sectionTypes";
import type { ShownSectionId } from "./sections";
import type { ShellRequestHandlers } from "./useShellRequests";

export interface ShellRequestActions {
  intents: IntentStore;
  /** The language of the moment, for the status line. */
  language: () => Language;
  selectedAudioInfo: AudioFileInfo | null;
  isMounted: () => boolean;
  navigateTo: (section: ShownSectionId) => void;
  openStart: () => void;
  requestAudioFile: () => void;
  showStatus: (message: string, tone: StatusTone) => void;
  /** A stored check's file answered again: it becomes the selected file, with the check shown. */
  resumeCheck: (entry: HistoryEntryRef, info: AudioFileInfo) => void;
  /** The check the projects offer to keep as a version. */
  offerToProjects: (entry: HistoryEntryRef) => void;
  showIntroduction: () => void;
}

/** How the shell answers each request of a section: usually by moving to the section that acts. */
export function shellRequestHandlers(actions: ShellRequestActions): ShellRequestHandlers {
  const { intents, navigateTo, showStatus } = actions;
  const say = (key: CatalogKey, values?: TranslationValues) =>
    translate(actions.language(), key, values);
  return {
    "check-track": actions.requestAudioFile,
    "show-section": ({ section }) => (section === "home" ? actions.openStart() : navigateTo(section)),
    "continue-check": ({ entry }) => {
      inspectAudioFile(entry.path).then(
        (info) => {
          if (actions.isMounted()) {
            actions.resumeCheck(entry, info);
            navigateTo("analyzer");
            showStatus(say("app.restored", { fileName: info.fileName }), "success");
          }
        },
        (error: unknown) => {
          if (actions.isMounted()) {
            showStatus(describeCommandError(actions.language(), error), "danger");
          }
        },
      );
    },
    "compare-selected-file": () => {
      if (actions.selectedAudioInfo === null) {
        showStatus(say("app.selectAudioFirst"), "warning");
        return;
      }
      const { path, fileName } = actions.selectedAudioInfo;
      intents.dispatch({ kind: "open-in-compare", trackPath: path, referencePath: null, mode: "reference" });
      navigateTo("reference");
      showStatus(say("app.referenceReady", { fileName }), "success");
    },
    "compare-files": ({ trackPath, referencePath, mode }) => {
      intents.dispatch({ kind: "open-in-compare", trackPath, referencePath, mode });
      navigateTo("reference");
      showStatus(say("projects.openingCompare"), "info");
    },
    "add-to-project": ({ entry }) => {
      actions.offerToProjects(entry);
      navigateTo("projects");
      showStatus(say("projects.addToProject"), "info");
    },
    "show-project": ({ projectId, tab }) => {
      intents.dispatch({ kind: "open-project", projectId, tab });
      navigateTo("projects");
    },
    "start-introduction": actions.showIntroduction,
  };
}
