// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../testing/fakeShell";
import { listenSpectrumProgress, SpectrumJobClient } from "../spectrum/spectrumJobClient";
import { AnalysisJobClient, AudioFolderScan, inspectAudioFile, listenAnalysisProgress } from "./audioClient";

describe("audio and spectrum command clients", () => {
  it.each([
    ["inspect_audio_file", () => inspectAudioFile("/m/a.wav"), { path: "/m/a.wav" }],
    ["analyze_audio_file", () => AnalysisJobClient.analyse("analysis-1", "/m/a.wav"), { jobId: "analysis-1", path: "/m/a.wav" }],
    ["cancel_audio_analysis", () => AnalysisJobClient.cancel("analysis-1"), { jobId: "analysis-1" }],
    ["scan_audio_folder", () => AudioFolderScan.scan("/m"), { path: "/m" }],
    [
      "compare_audio_spectrum",
      () => SpectrumJobClient.compare("spectrum-5", "/m/a.wav", "/m/b.flac"),
      { jobId: "spectrum-5", aPath: "/m/a.wav", bPath: "/m/b.flac" },
    ],
    ["cancel_audio_analysis", () => SpectrumJobClient.cancel("spectrum-5"), { jobId: "spectrum-5" }],
  ] as const)("%s sends its arguments and answers the result", async (cmd, call, args) => {
    const shell = installFakeShell();
    shell.answer(cmd, { answered: cmd });
    await expect(call()).resolves.toEqual({ answered: cmd });
    expect(shell.calls).toEqual([{ cmd, args }]);
  });

  it("rejects with the core's text", async () => {
    installFakeShell().fail("analyze_audio_file", "Another audio analysis is already running.");
    await expect(AnalysisJobClient.analyse("analysis-2", "/a.wav")).rejects.toThrow(
      "Another audio analysis is already running.",
    );
  });

  it("passes every job's progress to the listeners of its own event", async () => {
    const shell = installFakeShell();
    const analysis = vi.fn();
    const spectrum = vi.fn();
    const stopAnalysis = await listenAnalysisProgress(analysis);
    await listenSpectrumProgress(spectrum);
    shell.emit("analysis-progress", { jobId: "analysis-1", progress: 0.25 });
    shell.emit("analysis-progress", { jobId: "analysis-other", progress: 0.5 });
    shell.emit("spectrum-progress", { jobId: "spectrum-5", progress: 0.05 });
    stopAnalysis();
    shell.emit("analysis-progress", { jobId: "analysis-1", progress: 1 });
    expect(analysis.mock.calls.map(([event]) => event)).toEqual([
      { jobId: "analysis-1", progress: 0.25 },
      { jobId: "analysis-other", progress: 0.5 },
    ]);
    expect(spectrum).toHaveBeenCalledWith({ jobId: "spectrum-5", progress: 0.05 });
  });
});

describe("AudioFolderScan.choose", () => {
  it("asks for one scoped folder without folder creation", async () => {
    const shell = installFakeShell();
    shell.answer("plugin:dialog|open", "/music/album");
    await expect(AudioFolderScan.choose()).resolves.toBe("/music/album");
    expect(shell.callsOf("plugin:dialog|open")).toEqual([
      { options: { directory: true, multiple: false, canCreateDirectories: false, fileAccessMode: "scoped" } },
    ]);
  });

  it("gives null when the user cancels", async () => {
    installFakeShell().answer("plugin:dialog|open", null);
    await expect(AudioFolderScan.choose()).resolves.toBeNull();
  });
});
