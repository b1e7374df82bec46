// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { CommandFailure } from "../i18n/commandError";
import { installFakeShell } from "../testing/fakeShell";
import {
  confirmDialog,
  invoke,
  isDesktopShell,
  listen,
  onCloseRequested,
  onDragDropEvent,
  notifyReady,
  openDialog,
} from "./bridge";

describe("invoke", () => {
  it("posts the command with its arguments and resolves with the ok value", async () => {
    const shell = installFakeShell();
    shell.answer("inspect_audio_file", { fileName: "a.wav" });
    await expect(invoke("inspect_audio_file", { path: "/a.wav" })).resolves.toEqual({
      fileName: "a.wav",
    });
    expect(shell.calls).toEqual([{ cmd: "inspect_audio_file", args: { path: "/a.wav" } }]);
  });

  it("sends an empty argument object and maps a null answer to null", async () => {
    const shell = installFakeShell();
    shell.answer("clear_current_session", null);
    await expect(invoke("clear_current_session")).resolves.toBeNull();
    expect(shell.calls[0]?.args).toEqual({});
  });

  it.each([
    ["an envelope object", { err: "Path is empty.", kind: "path-empty" }, "path-empty"],
    ["envelope JSON text", '{"err":"Path is empty.","kind":"path-empty"}', "path-empty"],
    ["an envelope without a kind", { err: "Path is empty." }, null],
    ["an envelope with an unknown kind", { err: "Path is empty.", kind: "later-kind" }, null],
  ])("rejects with the error text and its kind from %s", async (_label, reply, kind) => {
    window.webkit = { messageHandlers: { quenbar: { postMessage: async () => reply } } };
    const failure: unknown = await invoke("inspect_audio_file", { path: "" }).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(CommandFailure);
    expect(failure).toMatchObject({ message: "Path is empty.", kind });
  });

  it("accepts an ok envelope given as JSON text", async () => {
    window.webkit = {
      messageHandlers: { quenbar: { postMessage: async () => '{"ok":[1,2]}' } },
    };
    await expect(invoke("load_recent_files")).resolves.toEqual([1, 2]);
  });

  it("rejects with the message when the reply itself fails, and with text for a malformed reply", async () => {
    window.webkit = {
      messageHandlers: {
        quenbar: {
          postMessage: async () => {
            throw new Error("handler gone");
          },
        },
      },
    };
    await expect(invoke("load_settings")).rejects.toMatchObject({ message: "handler gone", kind: "bridge-failed" });
    window.webkit = { messageHandlers: { quenbar: { postMessage: async () => 42 } } };
    await expect(invoke("load_settings")).rejects.toThrow(/Malformed reply/);
  });

  it("takes each command's arguments from the command map when compiling", () => {
    const compileOnly = () => {
      // @ts-expect-error: no such command
      void invoke("no_such_command");
      // @ts-expect-error: inspect_audio_file needs a path
      void invoke("inspect_audio_file");
      // @ts-expect-error: the path is a string
      void invoke("inspect_audio_file", { path: 1 });
      const answer: Promise<{ activePath: string | null }> = invoke("load_current_session");
      void answer;
    };
    expect(compileOnly).toBeTypeOf("function");
  });

  it("is refused outside the desktop shell with a text naming the command", async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invoke("plugin:dialog|open", { options: {} })).rejects.toMatchObject({
      message: "Desktop bridge is unavailable: plugin:dialog|open",
      kind: "dialog",
    });
    await expect(invoke("load_settings")).rejects.toMatchObject({ kind: "bridge-failed" });
  });
});

describe("events", () => {
  it("delivers payloads to the handlers of their event until they unlisten", async () => {
    const shell = installFakeShell();
    const progress = vi.fn();
    const other = vi.fn();
    const unlisten = await listen("analysis-progress", progress);
    await listen("spectrum-progress", other);
    shell.emit("analysis-progress", { jobId: "analysis-1", progress: 0.5 });
    unlisten();
    shell.emit("analysis-progress", { jobId: "analysis-1", progress: 1 });
    expect(progress).toHaveBeenCalledTimes(1);
    expect(progress).toHaveBeenCalledWith({ jobId: "analysis-1", progress: 0.5 });
    expect(other).not.toHaveBeenCalled();
    // Progress events need no native registration.
    expect(shell.callsOf("plugin:event|listen")).toEqual([]);
  });

  it("keeps the native close registration while any close handler remains", async () => {
    const shell = installFakeShell();
    const first = vi.fn();
    const second = vi.fn();
    const stopFirst = await onCloseRequested(first);
    const stopSecond = await onCloseRequested(second);
    stopFirst();
    shell.emit("window:close-requested", null);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
    stopSecond();
    stopSecond();
    await Promise.resolve();
    expect(shell.calls.map((call) => call.cmd)).toEqual([
      "plugin:event|listen",
      "plugin:event|unlisten",
    ]);
    expect(shell.callsOf("plugin:event|listen")).toEqual([{ event: "window:close-requested" }]);
  });

  it("rejects a close subscription the shell refuses and leaves no handler behind", async () => {
    const shell = installFakeShell();
    shell.fail("plugin:event|listen", "not permitted");
    const handler = vi.fn();
    await expect(onCloseRequested(handler)).rejects.toThrow("not permitted");
    shell.emit("window:close-requested", null);
    expect(handler).not.toHaveBeenCalled();
  });

  it("normalises drag-and-drop payloads to a list of paths and a position", async () => {
    const shell = installFakeShell();
    const handler = vi.fn();
    await onDragDropEvent(handler);
    shell.emit("window:drag-drop", { type: "drop", paths: ["/a.wav", 3, "/b.wav"], position: { x: 240, y: 96.5 } });
    shell.emit("window:drag-drop", { type: "leave" });
    shell.emit("window:drag-drop", { type: "over", paths: [], position: { x: "1", y: 2 } });
    expect(handler.mock.calls).toEqual([
      [{ type: "drop", paths: ["/a.wav", "/b.wav"], position: { x: 240, y: 96.5 } }],
      [{ type: "leave", paths: [], position: null }],
      [{ type: "over", paths: [], position: null }],
    ]);
  });
});

describe("notifyReady", () => {
  it("tells the shell once per page, and never outside it", async () => {
    await notifyReady();
    const shell = installFakeShell();
    await notifyReady();
    await notifyReady();
    expect(shell.callsOf("plugin:event|ready")).toEqual([{}]);
  });
});

describe("dialogs", () => {
  it("sends only the options that are set", async () => {
    const shell = installFakeShell();
    shell.answer("plugin:dialog|open", "/x.wav");
    await openDialog({ directory: true, title: undefined });
    expect(shell.callsOf("plugin:dialog|open")).toEqual([{ options: { directory: true } }]);
  });

  it("treats only a true answer of the confirmation as yes", async () => {
    const shell = installFakeShell();
    shell.answer("plugin:dialog|confirm", (args: Record<string, unknown>) => args.message === "yes?");
    await expect(confirmDialog("yes?")).resolves.toBe(true);
    await expect(confirmDialog("no?", "Title")).resolves.toBe(false);
    expect(shell.callsOf("plugin:dialog|confirm")[1]).toEqual({ message: "no?", title: "Title" });
  });
});
