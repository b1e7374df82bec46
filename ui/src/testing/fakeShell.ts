import { vi } from "vitest";
import { CommandFailure, type CommandErrorKind } from "../i18n/commandError";

export type CommandReply = unknown | ((args: Record<string, unknown>) => unknown);

export interface FakeShell {
  calls: { cmd: string; args: Record<string, unknown> }[];
  postMessage: ReturnType<typeof vi.fn>;
  /**
   * Answers a command with { ok: value }, or with the function's result (thrown text -> { err },
   * a thrown CommandFailure -> { err, kind }).
   */
  answer(cmd: string, reply: CommandReply): void;
  /** Refuses a command as the core does, with the kind when the test names one. */
  fail(cmd: string, text: string, kind?: CommandErrorKind): void;
  emit(event: string, payload: unknown): void;
  callsOf(cmd: string): Record<string, unknown>[];
}

/** Installs a stand-in for the native message handler on window, as the desktop shell would. */
export function installFakeShell(): FakeShell {
  const replies = new Map<string, (args: Record<string, unknown>) => unknown>();
  const calls: FakeShell["calls"] = [];
  const postMessage = vi.fn(async (message: { cmd: string; args: Record<string, unknown> }) => {
    calls.push(message);
    const reply = replies.get(message.cmd);
    if (!reply) {
      return { err: `unknown command ${message.cmd}` };
    }
    try {
      return { ok: await reply(message.args) };
    } catch (error) {
      if (error instanceof CommandFailure && error.kind !== null) {
        return { err: error.message, kind: error.kind };
      }
      return { err: error instanceof Error ? error.message : String(error) };
    }
  });
  window.webkit = { messageHandlers: { quenbar: { postMessage } } };
  const shell: FakeShell = {
    calls,
    postMessage,
    answer(cmd, reply) {
      replies.set(
        cmd,
        typeof reply === "function"
          ? (reply as (args: Record<string, unknown>) => unknown)
          : () => reply,
      );
    },
    fail(cmd, text, kind) {
      replies.set(cmd, () => {
        throw new CommandFailure(text, kind ?? null);
      });
    },
    emit(event, payload) {
      window.dispatchEvent(new CustomEvent("quenbar:event", { detail: { event, payload } }));
    },
    callsOf(cmd) {
      return calls.filter((call) => call.cmd === cmd).map((call) => call.args);
    },
  };
  for (const cmd of ["plugin:event|listen", "plugin:event|unlisten", "plugin:event|ready"]) {
    shell.answer(cmd, null);
  }
  return shell;
}

export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
