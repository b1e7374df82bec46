import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { BatchAudioFile, BatchFolderScan } from "../../records/audio";
import { analysisResult } from "../../testing/analysisFixtures";
import { deferred, installFakeShell, type FakeShell } from "../../testing/fakeShell";
import { wavInfo } from "../../testing/fixtures";
import { BatchPanel } from "./BatchPanel";
import { renderInLanguage } from "../../testing/renderInLanguage";

const file = (name: string, fileSizeBytes = 2_000_000): BatchAudioFile => ({
  path: `/music/set/${name}`,
  fileName: name,
  extension: "wav",
  fileSizeBytes,
});

const scanOf = (files: BatchAudioFile[], extra: Partial<BatchFolderScan> = {}): BatchFolderScan => ({
  folderPath: "/music/set",
  files,
  supportedCount: files.length,
  unsupportedCount: 1,
  skippedCount: 0,
  truncated: false,
  ...extra,
});

function batchShell(scan: BatchFolderScan): FakeShell {
  const shell = installFakeShell();
  shell.answer("plugin:dialog|open", "/music/set");
  shell.answer("scan_audio_folder", scan);
  shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) => wavInfo(path as string));
  shell.answer("analyze_audio_file", analysisResult());
  shell.answer("cancel_audio_analysis", true);
  let stored = 0;
  shell.answer("add_analysis_history_entry", ({ entry }: Record<string, unknown>) => {
    stored += 1;
    return [{ ...(entry as object), id: `entry-${stored}`, createdAtMs: 1_800_000_000_000 + stored }];
  });
  return shell;
}

function renderPanel(disabled = false) {
  const probe = { running: [] as boolean[], statuses: [] as string[], histories: 0 };
  const view = renderInLanguage(
    <BatchPanel
      disabled={disabled}
      onRunningChange={(running) => probe.running.push(running)}
      onHistoryChange={() => (probe.histories += 1)}
      onStatusChange={(text) => probe.statuses.push(text)}
    />,
  );
  return { ...view, probe };
}

const settle = () => act(async () => undefined);
const button = (name: string) => screen.getByRole("button", { name });
const rowStates = () =>
  [...document.querySelectorAll<HTMLElement>(".batch-file-row")].map((row) => row.dataset.status);
const message = () => document.querySelector(".batch-actions [role=status]")?.textContent;

async function chooseFolder() {
  fireEvent.click(button("Choose Folder"));
  await settle();
  await settle();
}

describe("BatchPanel", { timeout: 30_000 }, () => {
  it("lists a scanned folder and checks the included files one by one with their own job ids", async () => {
    const shell = batchShell(scanOf([file("a.wav", 512), file("b.wav"), file("c.wav")]));
    const { probe } = renderPanel();
    await chooseFolder();
    expect(screen.getByText("Shown: 3 · unsupported format: 1")).toBeTruthy();
    expect(message()).toBe("Found 3 supported files");
    const list = screen.getByRole("list", { name: "Files selected for batch check" });
    expect(within(list).getByText("1 KB")).toBeTruthy();
    fireEvent.click(within(list).getAllByRole("checkbox")[1]!);
    expect(rowStates()).toEqual(["pending", "excluded", "pending"]);
    fireEvent.change(screen.getByRole("combobox", { name: "Playback target" }), { target: { value: "club" } });

    fireEvent.click(button("Check Selected"));
    await settle();
    await settle();
    await settle();
    const jobs = shell.callsOf("analyze_audio_file");
    expect(jobs.map((args) => args.path)).toEqual(["/music/set/a.wav", "/music/set/c.wav"]);
    expect(jobs[0]!.jobId).toMatch(/^batch-analysis-\d+-0-0$/);
    expect(jobs[1]!.jobId).toMatch(/^batch-analysis-\d+-0-1$/);
    const entries = shell.callsOf("add_analysis_history_entry").map((args) => args.entry as { targetId: string });
    expect(entries.map((entry) => entry.targetId)).toEqual(["club", "club"]);
    expect(rowStates()).toEqual(["success", "excluded", "success"]);
    expect(screen.getByText("Saved: 2 · errors: 0 · cancelled: 0")).toBeTruthy();
    expect(probe.running).toEqual([true, false]);
    expect(probe.histories).toBe(2);
    expect(probe.statuses.at(-1)).toBe("Batch check complete");

    // A second run counts on: run counter 1, item indices from 0 again.
    fireEvent.click(button("Check Selected"));
    await settle();
    await settle();
    await settle();
    expect(shell.callsOf("analyze_audio_file")[2]!.jobId).toMatch(/^batch-analysis-\d+-1-0$/);
  });

  it("sends the next file's inspection before storing a file, and analyses it while the entry is saved", async () => {
    const shell = batchShell(scanOf([file("a.wav"), file("b.wav")]));
    const saved = deferred<unknown>();
    shell.answer("add_analysis_history_entry", () => saved.promise);
    renderPanel();
    await chooseFolder();
    fireEvent.click(button("Check Selected"));
    for (let i = 0; i < 6; i += 1) {
      await settle();
    }
    const fileCommands = shell.calls.map((call) => call.cmd).filter((cmd) => !/dialog|scan/.test(cmd));
    expect(fileCommands).toEqual([
      "inspect_audio_file",
      "analyze_audio_file",
      "inspect_audio_file",
      "add_analysis_history_entry",
      "analyze_audio_file",
      "add_analysis_history_entry",
    ]);
    expect(rowStates()).toEqual(["running", "running"]);
    saved.resolve([]);
    for (let i = 0; i < 4; i += 1) {
      await settle();
    }
    expect(rowStates()).toEqual(["success", "success"]);
  });

  it("routes progress by job id to the row of the current file", async () => {
    const shell = batchShell(scanOf([file("a.wav"), file("b.wav")]));
    const analysis = deferred<unknown>();
    shell.answer("analyze_audio_file", () => analysis.promise);
    renderPanel();
    await chooseFolder();
    fireEvent.click(button("Check Selected"));
    await settle();
    const { jobId } = shell.callsOf("analyze_audio_file")[0] as { jobId: string };
    act(() => shell.emit("analysis-progress", { jobId: "analysis-1", progress: 0.9 }));
    act(() => shell.emit("analysis-progress", { jobId, progress: 0.4 }));
    const bar = document.querySelector<HTMLElement>('.batch-file-row[data-status="running"] .batch-row-progress span');
    expect(bar?.style.width).toBe("40%");
    expect(screen.getByRole("progressbar", { name: "Overall batch progress" }).getAttribute("aria-valuenow")).toBe("20");
    analysis.resolve(analysisResult());
    await settle();
    await settle();
  });

  it("shows a failing file as an error with its text and goes on with the next", async () => {
    const shell = batchShell(scanOf([file("broken.wav"), file("b.wav")]));
    shell.answer("analyze_audio_file", ({ path }: Record<string, unknown>) => {
      if ((path as string).endsWith("broken.wav")) {
        throw new Error("Could not decode audio: broken.wav");
      }
      return analysisResult();
    });
    renderPanel();
    await chooseFolder();
    fireEvent.click(button("Check Selected"));
    for (let i = 0; i < 4; i += 1) {
      await settle();
    }
    expect(rowStates()).toEqual(["error", "success"]);
    expect(document.querySelector(".batch-file-error")?.textContent).not.toBe("");
    expect(screen.getByText("Saved: 1 · errors: 1 · cancelled: 0")).toBeTruthy();
  });

  it("cancelled during the first file stores nothing and marks every file cancelled", async () => {
    const shell = batchShell(scanOf([file("a.wav"), file("b.wav"), file("c.wav")]));
    const analysis = deferred<unknown>();
    shell.answer("analyze_audio_file", () => analysis.promise);
    const { probe } = renderPanel();
    await chooseFolder();
    fireEvent.click(button("Check Selected"));
    await settle();
    fireEvent.click(button("Cancel Batch"));
    const { jobId } = shell.callsOf("analyze_audio_file")[0] as { jobId: string };
    expect(shell.callsOf("cancel_audio_analysis")).toEqual([{ jobId }]);
    // The analysis answers anyway; it is not stored after the request.
    analysis.resolve(analysisResult());
    await settle();
    await settle();
    expect(shell.callsOf("add_analysis_history_entry")).toEqual([]);
    expect(rowStates()).toEqual(["cancelled", "cancelled", "cancelled"]);
    expect(screen.getByText("Saved: 0 · errors: 0 · cancelled: 3")).toBeTruthy();
    expect(screen.getByRole("progressbar").getAttribute("aria-valuenow")).toBe("100");
    expect(probe.statuses.at(-1)).toBe("Batch check cancelled");
  });

  it("cancelled while a file is inspected sends no cancel command and never analyses it", async () => {
    const shell = batchShell(scanOf([file("a.wav")]));
    const inspection = deferred<unknown>();
    shell.answer("inspect_audio_file", () => inspection.promise);
    renderPanel();
    await chooseFolder();
    fireEvent.click(button("Check Selected"));
    await settle();
    fireEvent.click(button("Cancel Batch"));
    inspection.resolve(wavInfo("/music/set/a.wav"));
    await settle();
    await settle();
    expect(shell.callsOf("cancel_audio_analysis")).toEqual([]);
    expect(shell.callsOf("analyze_audio_file")).toEqual([]);
    expect(rowStates()).toEqual(["cancelled"]);
  });

  it("cancels its run when the view goes, and the final status still reaches the shell", async () => {
    const shell = batchShell(scanOf([file("a.wav"), file("b.wav")]));
    const analysis = deferred<unknown>();
    shell.answer("analyze_audio_file", () => analysis.promise);
    const { probe, unmount } = renderPanel();
    await chooseFolder();
    fireEvent.click(button("Check Selected"));
    await settle();
    unmount();
    expect(shell.callsOf("cancel_audio_analysis")).toHaveLength(1);
    analysis.reject(new Error("Analysis cancelled."));
    await settle();
    await settle();
    expect(probe.statuses.at(-1)).toBe("Batch check cancelled");
    expect(probe.running).toEqual([true, false]);
    expect(shell.callsOf("analyze_audio_file")).toHaveLength(1);
  });

  it("says when the history keeps only the newest checks of a large batch", async () => {
    const files = Array.from({ length: 101 }, (_, index) => file(`t${index}.wav`));
    batchShell(scanOf(files));
    renderPanel();
    await chooseFolder();
    fireEvent.click(button("Check Selected"));
    for (let i = 0; i < 120 && screen.queryByRole("button", { name: "Cancel Batch" }); i += 1) {
      await settle();
    }
    expect(screen.getByText(/Saved: 101 · errors: 0 · cancelled: 0 History keeps the newest 100 checks/)).toBeTruthy();
  });

  it.each([
    [null, "Folder selection cancelled", "Choose Folder"],
    [scanOf([]), "No supported audio files in this folder", "Change Folder"],
  ])("after the dialog answers %j says %j", async (answer, text, folderButton) => {
    const shell = batchShell(answer ?? scanOf([]));
    shell.answer("plugin:dialog|open", answer === null ? null : "/music/set");
    renderPanel();
    await chooseFolder();
    expect(message()).toBe(text);
    expect(button(folderButton)).toBeTruthy();
    expect((button("Check Selected") as HTMLButtonElement).disabled).toBe(true);
  });

  it("keeps the previous list when a scan fails, and refuses to start while a single check runs", async () => {
    const shell = batchShell(scanOf([file("a.wav")]));
    const { probe, rerender } = renderPanel();
    await chooseFolder();
    shell.fail("scan_audio_folder", "The selected path is not an available folder.");
    fireEvent.click(button("Change Folder"));
    await settle();
    await settle();
    expect(rowStates()).toEqual(["pending"]);
    expect(probe.statuses.at(-1)).toBe("Could not read the selected folder");
    rerender(
      <BatchPanel
        disabled
        onRunningChange={vi.fn()}
        onHistoryChange={vi.fn()}
        onStatusChange={(text) => probe.statuses.push(text)}
      />,
    );
    expect((button("Check Selected") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(button("Exclude All"));
    expect(rowStates()).toEqual(["excluded"]);
    expect(button("Include All")).toBeTruthy();
  });
});
