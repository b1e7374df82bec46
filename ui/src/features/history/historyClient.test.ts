// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { installFakeShell } from "../../testing/fakeShell";
import { HistoryClient } from "./historyClient";
import type { AnalysisHistoryEntry, NewAnalysisHistoryEntry } from "../../records/history";

const newEntry = { path: "/m/a.wav" } as NewAnalysisHistoryEntry;
const storedEntry = { id: "analysis-1-0", path: "/m/a.wav" } as AnalysisHistoryEntry;

describe("HistoryClient", () => {
  it.each([
    ["load_analysis_history", () => HistoryClient.loadAnalysisHistory(), {}],
    ["add_analysis_history_entry", () => HistoryClient.addAnalysisHistoryEntry(newEntry), { entry: newEntry }],
    ["import_analysis_history_entry", () => HistoryClient.importAnalysisHistoryEntry(storedEntry), { entry: storedEntry }],
    ["clear_analysis_history", () => HistoryClient.clearAnalysisHistory(), {}],
    ["delete_analysis_history_entry", () => HistoryClient.deleteAnalysisHistoryEntry("analysis-1-0"), { entryId: "analysis-1-0" }],
    [
      "check_analysis_history_paths",
      () => HistoryClient.checkAnalysisHistoryPaths(["/m/a.wav", " /m/a.wav", "/m/a.wav"]),
      { paths: ["/m/a.wav", " /m/a.wav", "/m/a.wav"] },
    ],
  ] as const)("%s sends its arguments and answers unchanged", async (cmd, call, args) => {
    const shell = installFakeShell();
    const answer = [{ answered: cmd }];
    shell.answer(cmd, answer);
    await expect(call()).resolves.toEqual(answer);
    expect(shell.calls).toEqual([{ cmd, args }]);
  });

  it("rejects with the core's text, unmapped", async () => {
    installFakeShell().fail("delete_analysis_history_entry", "Analysis history entry was not found: x");
    await expect(HistoryClient.deleteAnalysisHistoryEntry("x")).rejects.toThrow("Analysis history entry was not found: x");
  });

  it("fails outside the desktop shell", async () => {
    delete window.webkit;
    await expect(HistoryClient.loadAnalysisHistory()).rejects.toThrow("Desktop bridge is unavailable");
  });
});
