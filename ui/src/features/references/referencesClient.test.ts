// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { installFakeShell } from "../../testing/fakeShell";
import { ReferencesClient } from "./referencesClient";

describe("ReferencesClient.checkReferencePaths", () => {
  it("sends slices of 250 one after another and joins the answers in order", async () => {
    const shell = installFakeShell();
    shell.answer("check_reference_paths", ({ paths }: Record<string, unknown>) =>
      (paths as string[]).map((path) => ({ path, available: path.endsWith("0") })),
    );
    const paths = Array.from({ length: 501 }, (_, i) => `/r/${i}`);
    const answer = await ReferencesClient.checkReferencePaths(paths);
    expect(shell.callsOf("check_reference_paths").map((args) => (args.paths as string[]).length)).toEqual([250, 250, 1]);
    expect(answer.map((item) => item.path)).toEqual(paths);
    expect(answer[10]?.available).toBe(true);
  });

  it("sends nothing for no paths and fails whole when one slice fails", async () => {
    const shell = installFakeShell();
    expect(await ReferencesClient.checkReferencePaths([])).toEqual([]);
    expect(shell.callsOf("check_reference_paths")).toEqual([]);
    let calls = 0;
    shell.answer("check_reference_paths", ({ paths }: Record<string, unknown>) => {
      calls += 1;
      if (calls === 2) {
        throw new Error("Storage I/O error: busy");
      }
      return (paths as string[]).map((path) => ({ path, available: true }));
    });
    await expect(ReferencesClient.checkReferencePaths(Array.from({ length: 600 }, (_, i) => `/r/${i}`))).rejects.toThrow(
      "Storage I/O error: busy",
    );
    expect(calls).toBe(2);
  });
});
