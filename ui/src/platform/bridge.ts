/*
 * The page's side of the desktop shell. This header is the contract with the native side
 * (src/platform); change it only together with that side.
 *
 * CALLS
 *   The page calls
 *     window.webkit.messageHandlers.quenbar.postMessage({ cmd: string, args: object })
 *   (a WebKitGTK script message handler registered *with reply*). postMessage returns a promise
 *   that resolves to one envelope:
 *     { "ok": <any JSON value> }   -> invoke() resolves with that value (null for "nothing")
 *     { "err": "<text>", "kind": "<kind>" }
 *                                  -> invoke() rejects with a CommandFailure (i18n/commandError):
 *                                     an Error whose message is the text and whose kind is the
 *                                     kind (null when absent or not one of COMMAND_ERROR_KINDS)
 *   The envelope may arrive as an object or as its JSON text; both are accepted. If the reply
 *   promise itself rejects, or the shell is missing or answers something else, invoke() rejects
 *   with a CommandFailure of kind "bridge-failed" ("dialog" for a dialog operation).
 *   `args` is always an object ({} when a command takes no arguments).
 *
 *   Application commands use their snake_case names (load_settings, inspect_audio_file, ...)
 *   with camelCase argument keys, e.g. { cmd: "inspect_audio_file", args: { path: "/x.wav" } }.
 *
 *   Shell operations, handled by the native shell itself (main thread), never by the dispatcher:
 *     "plugin:dialog|open"     { options: DialogOptions }  -> string | string[] | null (null: cancelled)
 *     "plugin:dialog|save"     { options: DialogOptions }  -> string | null
 *     "plugin:dialog|confirm"  { message: string, title?: string } -> boolean (true: yes)
 *     "plugin:window|destroy"  {}  -> null; closes the window for good (no close request)
 *     "plugin:window|scale_factor" {} -> number (device pixels per logical pixel)
 *     "plugin:event|listen"    { event: "window:close-requested" } -> null
 *     "plugin:event|unlisten"  { event: "window:close-requested" } -> null
 *     "plugin:event|ready"     {}  -> null; sent once, when the page can take events
 *   DialogOptions members (all optional; absent ones are not sent): title, defaultPath,
 *   filters [{ name, extensions: ["wav", ...] }] (extensions without the dot, any letter case
 *   should match), multiple, directory, canCreateDirectories, fileAccessMode ("scoped").
 *   A failing dialog answers { err, kind: "dialog" }.
 *
 * EVENTS
 *   The native side delivers every event as
 *     window.dispatchEvent(new CustomEvent("quenbar:event", { detail: { event, payload } }))
 *   with `payload` already a JS value (not JSON text). Events sent before "plugin:event|ready"
 *   are held by the native side and delivered after it, in order. Events:
 *     "analysis-progress"        { jobId: string, progress: number 0..1 }
 *     "spectrum-progress"        { jobId: string, progress: number 0..1 }
 *     "window:drag-drop"         { type: "enter" | "over" | "drop" | "leave", paths: string[],
 *                                  position: { x, y } }
 *                                (paths: absolute file paths; empty for "over" and "leave";
 *                                position in physical pixels from the view's top left)
 *     "window:close-requested"   null
 *   Close requests: while the page has a "plugin:event|listen" for "window:close-requested" in
 *   force (listen and unlisten are sent in matched pairs, in order; the latest one counts), the
 *   native side must NOT close the window on a close request; it dispatches the event instead and
 *   the page answers later with "plugin:window|destroy". Without a listen in force it closes as
 *   usual. The page bounds its own wait, so a destroy follows every request within seconds.
 */

import { CommandFailure, isCommandErrorKind, type CommandErrorKind } from "../i18n/commandError";
import type { CommandAnswer, CommandArgsParameter, CommandName, DialogOptions } from "./commands";

interface QuenbarMessageHandler {
  postMessage(message: { cmd: string; args: object }): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { quenbar?: QuenbarMessageHandler } };
  }
}

function messageHandler(): QuenbarMessageHandler | undefined {
  if (typeof window === "undefined") {
    return undefined;
  }
  return window.webkit?.messageHandlers?.quenbar;
}

export function isDesktopShell(): boolean {
  return messageHandler() !== undefined;
}

function failureText(error: unknown): string {
  if (typeof error === "string") {
    return error;
  }
  if (error instanceof Error) {
    return error.message;
  }
  return String(error);
}

// The kind of the bridge's own failures: a dialog operation's failure is the dialog's.
function bridgeFailureKind(cmd: string): CommandErrorKind {
  return cmd.startsWith("plugin:dialog|") ? "dialog" : "bridge-failed";
}

function unwrapEnvelope(cmd: string, reply: unknown): unknown {
  let envelope: unknown = reply;
  if (typeof envelope === "string") {
    try {
      envelope = JSON.parse(envelope);
    } catch {
      throw new CommandFailure(`Malformed reply from the desktop shell: ${reply as string}`, bridgeFailureKind(cmd));
    }
  }
  if (envelope !== null && typeof envelope === "object") {
    const record = envelope as Partial<Record<"ok" | "err" | "kind", unknown>>;
    if ("err" in record) {
      throw new CommandFailure(failureText(record.err), isCommandErrorKind(record.kind) ? record.kind : null);
    }
    if ("ok" in record) {
      return record.ok ?? null;
    }
  }
  throw new CommandFailure("Malformed reply from the desktop shell.", bridgeFailureKind(cmd));
}

/**
 * Runs one command; its argument and answer types come from the command map (commands.ts).
 */
export async function invoke<C extends CommandName>(
  cmd: C,
  ...[args = {}]: CommandArgsParameter<C>
): Promise<CommandAnswer<C>> {
  const handler = messageHandler();
  if (!handler) {
    throw new CommandFailure(`Desktop bridge is unavailable: ${cmd}`, bridgeFailureKind(cmd));
  }
  let reply: unknown;
  try {
    reply = await handler.postMessage({ cmd, args });
  } catch (error) {
    throw new CommandFailure(failureText(error), bridgeFailureKind(cmd));
  }
  // The one place an answer takes its command's type unchecked: the contract test holds the
  // core's answers to these same records.
  return unwrapEnvelope(cmd, reply) as CommandAnswer<C>;
}

// ---- events ----

export type EventHandler<P> = (payload: P) => void;
export type UnlistenFn = () => void;

interface BridgeEventDetail {
  event: string;
  payload: unknown;
}

const BRIDGE_EVENT = "quenbar:event";
const CLOSE_REQUESTED = "window:close-requested";
// Events whose native default changes while the page listens to them.
const NATIVE_REGISTERED_EVENTS = new Set([CLOSE_REQUESTED]);

const handlers = new Map<string, Set<EventHandler<unknown>>>();
let dispatcherInstalled = false;

function dispatchBridgeEvent(event: Event) {
  const detail = (event as CustomEvent<BridgeEventDetail>).detail;
  if (!detail || typeof detail.event !== "string") {
    return;
  }
  const set = handlers.get(detail.event);
  if (!set) {
    return;
  }
  for (const handler of [...set]) {
    try {
      handler(detail.payload ?? null);
    } catch (error) {
      // One faulty handler must not starve the others of the same event.
      console.error(error);
    }
  }
}

function installDispatcher() {
  if (!dispatcherInstalled && typeof window !== "undefined") {
    window.addEventListener(BRIDGE_EVENT, dispatchBridgeEvent);
    dispatcherInstalled = true;
  }
}

/**
 * Subscribes to one event. Resolves to the function that ends the subscription once the
 * subscription is in force; rejects with the failure text when the shell refused it.
 */
export function listen<P>(event: string, handler: EventHandler<P>): Promise<UnlistenFn> {
  installDispatcher();
  let set = handlers.get(event);
  if (!set) {
    set = new Set();
    handlers.set(event, set);
  }
  // The same function may subscribe twice; wrap it so each subscription is removed on its own.
  const entry: EventHandler<unknown> = (payload) => handler(payload as P);
  set.add(entry);
  const first = set.size === 1;

  let removed = false;
  const unlisten: UnlistenFn = () => {
    if (removed) {
      return;
    }
    removed = true;
    const current = handlers.get(event);
    current?.delete(entry);
    if (current && current.size === 0) {
      handlers.delete(event);
      if (NATIVE_REGISTERED_EVENTS.has(event)) {
        invoke("plugin:event|unlisten", { event }).catch(() => undefined);
      }
    }
  };

  if (!NATIVE_REGISTERED_EVENTS.has(event) || !first) {
    return Promise.resolve(unlisten);
  }
  return invoke("plugin:event|listen", { event }).then(
    () => unlisten,
    (error: unknown) => {
      unlisten();
      throw error;
    },
  );
}

let readySent = false;

/** Tells the shell, once, that events can be delivered now. */
export function notifyReady(): Promise<void> {
  if (readySent || !isDesktopShell()) {
    return Promise.resolve();
  }
  readySent = true;
  installDispatcher();
  return invoke("plugin:event|ready").then(() => undefined);
}

// ---- window operations ----

/** Where the pointer is, in physical pixels from the view's top left. */
export interface DragDropPosition {
  x: number;
  y: number;
}

export type DragDropEvent = {
  type: "enter" | "over" | "drop" | "leave";
  paths: string[];
  position: DragDropPosition | null;
};

function dragDropPosition(value: unknown): DragDropPosition | null {
  if (value === null || typeof value !== "object") {
    return null;
  }
  const { x, y } = value as Partial<Record<"x" | "y", unknown>>;
  return typeof x === "number" && typeof y === "number" ? { x, y } : null;
}

export function onDragDropEvent(handler: EventHandler<DragDropEvent>): Promise<UnlistenFn> {
  return listen<DragDropEvent>("window:drag-drop", (payload) => {
    const paths = Array.isArray(payload?.paths)
      ? payload.paths.filter((path): path is string => typeof path === "string")
      : [];
    handler({ type: payload?.type, paths, position: dragDropPosition(payload?.position) } as DragDropEvent);
  });
}

/** While subscribed, a close request does not close the window: the page must call destroyWindow. */
export function onCloseRequested(handler: () => void): Promise<UnlistenFn> {
  return listen<null>(CLOSE_REQUESTED, () => handler());
}

export function destroyWindow(): Promise<void> {
  return invoke("plugin:window|destroy").then(() => undefined);
}

export function windowScaleFactor(): Promise<number> {
  return invoke("plugin:window|scale_factor");
}

// ---- dialogs ----

function definedMembers<T extends object>(options: T): T {
  return Object.fromEntries(
    Object.entries(options).filter(([, value]) => value !== undefined),
  ) as T;
}

export function openDialog(options: DialogOptions = {}): Promise<string | string[] | null> {
  return invoke("plugin:dialog|open", {
    options: definedMembers(options),
  });
}

export function saveDialog(options: DialogOptions = {}): Promise<string | null> {
  return invoke("plugin:dialog|save", { options: definedMembers(options) });
}

/** The native yes/no question; resolves true only for yes. */
export function confirmDialog(message: string, title?: string): Promise<boolean> {
  return invoke(
    "plugin:dialog|confirm",
    title === undefined ? { message } : { message, title },
  ).then((answer) => answer === true);
}
