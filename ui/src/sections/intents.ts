// Requests between the sections and the shell. A section asks the shell (to show another
// section, to open a check, a project or a pair of files), and the shell asks a section to act,
// usually right after moving to it: the section may not be mounted yet, so a request waits for
// its listener and is acted on once. Notices are different: they tell the listeners of the
// moment that something changed and are dropped when nobody listens, since a view that mounts
// later reads the current state anyway.
import { createContext, useContext, useEffect, useRef } from "react";
import type { CompareMode, HistoryEntryRef, ProjectTab, SectionId } from "./sectionTypes";

/** What a section asks of the shell. */
export type ShellRequest =
  /** Open the file dialog in Track Check. */
  | { kind: "check-track" }
  /** Move to another section. */
  | { kind: "show-section"; section: SectionId }
  /** Show a stored check again in Track Check. */
  | { kind: "continue-check"; entry: HistoryEntryRef }
  /** Put the selected file into Compare's slot A. */
  | { kind: "compare-selected-file" }
  /** Put a track, and a reference or none, into Compare's slots. */
  | { kind: "compare-files"; trackPath: string; referencePath: string | null; mode: CompareMode }
  /** Offer a check to the projects, to be kept as a version. */
  | { kind: "add-to-project"; entry: HistoryEntryRef }
  /** Show a project at one of its tabs. */
  | { kind: "show-project"; projectId: string; tab: ProjectTab }
  /** Show the first-use introduction again. */
  | { kind: "start-introduction" };

/** What the shell asks of a section, and its notices. */
export type SectionRequest =
  /** Track Check opens the file dialog. */
  | { kind: "open-audio-dialog" }
  /** Start goes back to its task cards. */
  | { kind: "open-start" }
  /** Start opens the direction finder. */
  | { kind: "open-direction" }
  /** Start opens the track planner. */
  | { kind: "open-production" }
  /** Compare loads a track, and a reference or none, into its slots. */
  | { kind: "open-in-compare"; trackPath: string; referencePath: string | null; mode: CompareMode }
  /** Projects selects a project and shows one of its tabs. */
  | { kind: "open-project"; projectId: string; tab: ProjectTab }
  /** Notice: the stored recent files changed. */
  | { kind: "recent-files-changed" };

export type Intent = ShellRequest | SectionRequest;

export type IntentKind = Intent["kind"];
export type IntentOf<K extends IntentKind> = Extract<Intent, { kind: K }>;

const NOTICES: ReadonlySet<IntentKind> = new Set<IntentKind>(["recent-files-changed"]);

type Handler = (intent: Intent) => void;

export interface IntentStore {
  dispatch(intent: Intent): void;
  /** Delivers a request that waited for a listener at once; returns the unsubscribe. */
  subscribe<K extends IntentKind>(kind: K, handler: (intent: IntentOf<K>) => void): () => void;
}

export function createIntentStore(): IntentStore {
  const listeners = new Map<IntentKind, Set<Handler>>();
  // One waiting request per kind: asked twice before its section mounted, it is acted on once,
  // with the newest payload.
  const waiting = new Map<IntentKind, Intent>();

  return {
    dispatch(intent) {
      const handlers = listeners.get(intent.kind);
      if (handlers !== undefined && handlers.size > 0) {
        waiting.delete(intent.kind);
        for (const handler of [...handlers]) {
          handler(intent);
        }
      } else if (!NOTICES.has(intent.kind)) {
        waiting.set(intent.kind, intent);
      }
    },
    subscribe(kind, handler) {
      const own = handler as Handler;
      let handlers = listeners.get(kind);
      if (handlers === undefined) {
        handlers = new Set();
        listeners.set(kind, handlers);
      }
      handlers.add(own);
      const pending = waiting.get(kind);
      if (pending !== undefined) {
        waiting.delete(kind);
        own(pending);
      }
      return () => {
        handlers.delete(own);
      };
    },
  };
}

// Views mounted on their own (outside the shell) share this one.
const detachedStore = createIntentStore();

export const IntentContext = createContext<IntentStore>(detachedStore);

/** The store of the surrounding shell, to raise requests with. */
export function useIntents(): IntentStore {
  return useContext(IntentContext);
}

/** Calls the newest `handler` for each intent of `kind`, including one that waited for the mount. */
export function useIntent<K extends IntentKind>(kind: K, handler: (intent: IntentOf<K>) => void): void {
  const store = useContext(IntentContext);
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => store.subscribe(kind, (intent) => latest.current(intent)), [store, kind]);
}
