import { act, fireEvent, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { CommandFailure } from "../../i18n/commandError";
import { analysisResult } from "../../testing/analysisFixtures";
import { deferred, installFakeShell, type FakeShell } from "../../testing/fakeShell";
import { wavInfo } from "../../testing/fixtures";
import type { BatchAudioFile, BatchFolderScan } from "../../records/audio";
import { StemSetCheck } from "./StemSetCheck";
import { renderInLanguage } from "../../testing/renderInLanguage";

const file = (name: string): BatchAudioFile => ({ path: `/stems/${name}`, fileName: name, extension: "wav", fileSizeBytes: 1000 });

const scanOf = (files: BatchAudioFile[]): BatchFolderScan => ({
  folderPath: "/stems",
  files,
  supportedCount: files.length,
  unsupportedCount: 2,
  skippedCount: 0,
  truncated: false,
});

function stemShell(files: BatchAudioFile[]): FakeShell {
  const shell = installFakeShell();
  shell.answer("plugin:dialog|open", "/stems");
  shell.answer("scan_audio_folder", scanOf(files));
  shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) =>
    wavInfo(path as string, { durationSeconds: 10, sampleRate: 48000, sampleFrames: 480000, bitDepth: 24, channels: 2 }),
  );
  shell.answer("analyze_audio_file", analysisResult({ issueMarkers: [] }));
  shell.answer("cancel_audio_analysis", true);
  return shell;
}

function renderCheck() {
  const statuses: string[] = [];
  renderInLanguage(<StemSetCheck disabled={false} onStatusChange={(text) => statuses.push(text)} />);
  return statuses;
}

const settle = async (times = 4) => {
  for (let index = 0; index < times; index += 1) {
    await act(async () => undefined);
  }
};
const message = () => document.querySelector(".stem-actions [role=status]")?.textContent;
const rowStates = () => [...document.querySelectorAll<HTMLElement>(".stem-table tbody tr")].map((row) => row.dataset.status);
const result = (name: string) =>
  [...document.querySelectorAll(".stem-table tbody tr")]
    .find((row) => row.querySelector(".stem-file-name")?.textContent === name)
    ?.querySelector(".stem-result")?.textContent;

async function chooseAndStart() {
  fireEvent.click(screen.getByRole("button", { name: "Choose Stems Folder" }));
  await settle();
  fireEvent.click(screen.getByRole("button", { name: "Check Stem Set" }));
  await settle(8);
}

describe("StemSetCheck", { timeout: 30_000 }, () => {
  it("keeps the first 32 files of a folder and says so", async () => {
    stemShell(Array.from({ length: 40 }, (_, index) => file(`${String(index).padStart(2, "0")}.wav`)));
    const statuses = renderCheck();
    fireEvent.click(screen.getByRole("button", { name: "Choose Stems Folder" }));
    await settle();
    expect(rowStates()).toHaveLength(32);
    expect(screen.getByText("For check: 32 · unsupported format: 2")).toBeTruthy();
    expect(screen.getByText("The check is limited to the first 32 supported files.")).toBeTruthy();
    expect(statuses).toEqual(["Stems found: 32"]);
  });

  it("analyses only the readable stems, each with its own job id, and names the differences", async () => {
    const shell = stemShell([file("a.wav"), file("broken.wav"), file("nolength.wav"), file("short.wav"), file("late.wav")]);
    shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) => {
      if (path === "/stems/broken.wav") {
        throw new CommandFailure("Audio file is corrupted or truncated.", "audio-corrupted");
      }
      const short = path === "/stems/short.wav";
      return wavInfo(path as string, {
        durationSeconds: path === "/stems/nolength.wav" ? null : short ? 9.5 : 10,
        sampleRate: 48000,
        sampleFrames: short ? 456000 : 480000,
        bitDepth: 24,
        channels: 2,
      });
    });
    shell.answer("analyze_audio_file", ({ path }: Record<string, unknown>) =>
      analysisResult({
        issueMarkers:
          path === "/stems/late.wav"
            ? [{ kind: "leadingSilence", severity: "info", startSeconds: 0, endSeconds: 0.5, value: null, threshold: null }]
            : [],
      }),
    );
    renderCheck();
    await chooseAndStart();
    const jobs = shell.callsOf("analyze_audio_file");
    expect(jobs.map((job) => job.path)).toEqual(["/stems/a.wav", "/stems/short.wav", "/stems/late.wav"]);
    expect(jobs.map((job) => String(job.jobId).replace(/\d{6,}/, "T"))).toEqual([
      "stem-set-T-0-0",
      "stem-set-T-0-1",
      "stem-set-T-0-2",
    ]);
    expect(rowStates()).toEqual(["success", "error", "error", "success", "success"]);
    expect(result("broken.wav")).toBe("Audio file is corrupted or unreadable.");
    expect(result("nolength.wav")).toBe("Duration is unavailable, so this file cannot be analyzed within the work limit.");
    expect(result("a.wav")).toBe("Matches the baseline");
    expect(result("short.wav")).toBe("Duration differs by \u2212500 msSample count differs by \u221224,000");
    expect(result("late.wav")).toBe("Starts 500 ms later");
    expect(document.querySelector(".stem-summary strong")?.textContent).toBe("Check is incomplete");
    expect(message()).toBe("Stem set check complete");
  });

  it("routes progress by job id and, when cancelled mid-analysis, marks the rest cancelled", async () => {
    const shell = stemShell([file("a.wav"), file("b.wav"), file("c.wav")]);
    const analysis = deferred<unknown>();
    shell.answer("analyze_audio_file", () => analysis.promise);
    const statuses = renderCheck();
    await chooseAndStart();
    const { jobId } = shell.callsOf("analyze_audio_file")[0] as { jobId: string };
    act(() => shell.emit("analysis-progress", { jobId: "another-job", progress: 0.9 }));
    act(() => shell.emit("analysis-progress", { jobId, progress: 0.5 }));
    expect(screen.getByRole("progressbar", { name: "Stem set check progress" }).getAttribute("aria-valuenow")).toBe("33");
    fireEvent.click(screen.getByRole("button", { name: "Cancel Check" }));
    expect(shell.callsOf("cancel_audio_analysis")).toEqual([{ jobId }]);
    analysis.reject(new Error("Analysis cancelled."));
    await settle(8);
    expect(rowStates()).toEqual(["cancelled", "cancelled", "cancelled"]);
    expect(shell.callsOf("analyze_audio_file")).toHaveLength(1);
    expect(statuses.slice(-2)).toEqual(["Cancelling stem set check", "Stem set check cancelled"]);
  });

  it("stops after reading when the stems are longer than two hours together", async () => {
    const shell = stemShell([file("a.wav"), file("b.wav"), file("c.wav")]);
    shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) => wavInfo(path as string, { durationSeconds: 3000 }));
    renderCheck();
    await chooseAndStart();
    expect(message()).toBe("The known total duration exceeds the 2-hour check limit.");
    expect(shell.callsOf("analyze_audio_file")).toEqual([]);
    expect(rowStates()).toEqual(["ready", "ready", "ready"]);
  });
});
