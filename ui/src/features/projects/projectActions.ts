// What the Projects workspace hands to its tabs: shared state and the command runner.
import type { StatusTone } from "../../components/UiKit";
import type { CatalogKey, TranslationValues } from "../../i18n/translate";
import type { TrackProject } from "../../records/projects";

export interface BusyRunOptions {
  successKey?: CatalogKey;
  successValues?: TranslationValues;
  statusKey?: CatalogKey;
  failureKey?: CatalogKey;
}

export interface ProjectActions {
  busy: boolean;
  availability: ReadonlyMap<string, boolean>;
  /** Runs one project command with the busy flag; answers whether it succeeded. */
  runBusy: (call: () => Promise<TrackProject[]>, options: BusyRunOptions) => Promise<boolean>;
  replaceProjects: (projects: TrackProject[], preferredId?: string | null) => void;
  /** Shows a line in the workspace's message area; success unless told otherwise. */
  showMessage: (text: string, tone?: StatusTone) => void;
  showError: (error: unknown) => void;
  /** Shows the status toast, where the user is looking. */
  onStatusChange: (message: string, tone?: StatusTone) => void;
}

/** Only a path check that answered "not there" counts; an unchecked path is not missing. */
export const isKnownMissing = (availability: ReadonlyMap<string, boolean>, path: string | null) =>
  path !== null && availability.get(path) === false;

/** Thrown by an action whose dialog was cancelled: it ends quietly. */
export const CANCELLED = Symbol("cancelled");
