import { act, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { CommandFailure } from "../../i18n/commandError";
import { deferred, installFakeShell } from "../../testing/fakeShell";
import { SpectrumComparisonView } from "./SpectrumComparisonView";
import type { SpectrumBandDifference, SpectrumComparisonResult } from "../../records/spectrum";
import { renderInLanguage } from "../../testing/renderInLanguage";

function snapshot(analyzedSeconds: number) {
  return {
    sampleRate: 48000,
    analyzedSeconds,
    levelDbfs: -20,
    bins: [
      { frequencyHz: 20, relativeDb: -10 },
      { frequencyHz: 1000, relativeDb: 0 },
      { frequencyHz: 20000, relativeDb: -30 },
    ],
    bands: [],
  };
}

function comparison(bandDifferences: SpectrumBandDifference[], aToBLevelMatchDb = 1.26): SpectrumComparisonResult {
  return { a: snapshot(30), b: snapshot(12.34), aToBLevelMatchDb, bandDifferences };
}

const BANDS: SpectrumBandDifference[] = [
  { id: "low", differenceDb: -4.2 },
  { id: "lowMid", differenceDb: 0.74 },
  { id: "mid", differenceDb: 15 },
  { id: "highMid", differenceDb: null },
  { id: "high", differenceDb: 0.75 },
];

function renderView(initialB: string | null = "/b.wav") {
  const statuses: string[] = [];
  let setB: (path: string | null) => void = () => undefined;
  function Host() {
    const [bPath, setBPath] = useState<string | null>(initialB);
    setB = setBPath;
    return (
      <SpectrumComparisonView
        aPath="/a.wav"
        bPath={bPath}
        aLabel="Your Track"
        bLabel="Reference"
        onStatusChange={(text) => statuses.push(text)}
      />
    );
  }
  renderInLanguage(<Host />);
  return { statuses, setB: (path: string | null) => act(() => setB(path)) };
}

const settle = () => act(async () => undefined);
const compareButton = () => screen.getByRole("button", { name: /Compare Spectrum|Analyzing/ }) as HTMLButtonElement;

describe("SpectrumComparisonView", { timeout: 30_000 }, () => {
  it("needs both files", () => {
    installFakeShell();
    renderView(null);
    expect(compareButton().disabled).toBe(true);
    expect(screen.getByText("Load both files first")).toBeTruthy();
  });

  it("runs one job with its own progress and shows the curves, summary and five verdicts", async () => {
    const shell = installFakeShell();
    const answer = deferred<SpectrumComparisonResult>();
    shell.answer("compare_audio_spectrum", () => answer.promise);
    const { statuses } = renderView();
    await settle();
    fireEvent.click(compareButton());
    await settle();
    const jobId = shell.callsOf("compare_audio_spectrum")[0]?.jobId as string;
    expect(jobId).toMatch(/^spectrum-\d+$/);
    expect(compareButton().disabled).toBe(true);
    await act(async () => {
      shell.emit("spectrum-progress", { jobId: "someone-else", progress: 0.9 });
      shell.emit("spectrum-progress", { jobId, progress: 0.42 });
    });
    expect(screen.getByRole("progressbar").getAttribute("aria-valuenow")).toBe("42");

    await act(async () => answer.resolve(comparison(BANDS)));
    expect(statuses).toEqual(["Spectrum analysis started", "Spectrum comparison complete"]);
    expect(document.querySelector(".spectrum-line-a")?.getAttribute("d")).toBe("M48,98 L419.5,18 L704,258");
    expect(screen.getByText("+1.3 dB to match B")).toBeTruthy();
    expect(screen.getByText("A: 30s / B: 12.3s")).toBeTruthy();
    const rows = [...document.querySelectorAll(".spectrum-band-row")].map((row) => [
      row.getAttribute("data-side"),
      row.querySelector(".spectrum-difference")?.textContent,
    ]);
    expect(rows).toEqual([
      ["b", "Reference: 4.2 dB more energy"],
      ["similar", "Similar measured energy"],
      ["a", "Your Track: 15.0 dB more energy"],
      ["unavailable", "Not enough data in this range"],
      ["a", "Your Track: 0.8 dB more energy"],
    ]);
    expect(document.querySelectorAll(".spectrum-band-fill")).toHaveLength(3);
  });

  it("cancels through the shared command and reports the cancellation", async () => {
    const shell = installFakeShell();
    const answer = deferred<SpectrumComparisonResult>();
    shell.answer("compare_audio_spectrum", () => answer.promise);
    shell.answer("cancel_audio_analysis", true);
    const { statuses } = renderView();
    await settle();
    fireEvent.click(compareButton());
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await settle();
    const jobId = shell.callsOf("compare_audio_spectrum")[0]?.jobId;
    expect(shell.callsOf("cancel_audio_analysis")).toEqual([{ jobId }]);
    await act(async () => answer.reject(new CommandFailure("Audio analysis was cancelled.", "analysis-cancelled")));
    expect(statuses.slice(1)).toEqual(["Cancelling spectrum analysis", "Spectrum analysis cancelled"]);
    expect(screen.getByRole("status").textContent).toBe("Analysis cancelled.");
    expect(compareButton().disabled).toBe(false);
  });

  it("keeps the finished run's message when the cancel is answered after the run ended", async () => {
    const shell = installFakeShell();
    const cancelAnswer = deferred<boolean>();
    shell.answer("compare_audio_spectrum", comparison(BANDS));
    shell.answer("cancel_audio_analysis", () => cancelAnswer.promise);
    const { statuses } = renderView();
    await settle();
    fireEvent.click(compareButton());
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await settle();
    await act(async () => cancelAnswer.resolve(false));
    expect(screen.getByRole("status").textContent).toBe("Spectrum comparison complete");
    expect(statuses).not.toContain("Cancelling spectrum analysis");
    expect(document.querySelector(".spectrum-chart")).not.toBeNull();
  });

  it("drops the answer of a run whose files changed, cancelling it", async () => {
    const shell = installFakeShell();
    const answer = deferred<SpectrumComparisonResult>();
    shell.answer("compare_audio_spectrum", () => answer.promise);
    shell.answer("cancel_audio_analysis", true);
    const { statuses, setB } = renderView();
    await settle();
    fireEvent.click(compareButton());
    await settle();
    setB("/other.wav");
    await settle();
    expect(shell.callsOf("cancel_audio_analysis")).toHaveLength(1);
    expect(screen.getByRole("status").textContent).toBe("Spectrum comparison is ready");
    await act(async () => answer.resolve(comparison(BANDS)));
    expect(document.querySelector(".spectrum-chart")).toBeNull();
    expect(statuses).toEqual(["Spectrum analysis started"]);
    expect(compareButton().disabled).toBe(false);
  });

  it("shows the core's refusal when another job runs, and is ready again", async () => {
    const shell = installFakeShell();
    shell.fail("compare_audio_spectrum", "Another audio analysis is already running.");
    const { statuses } = renderView();
    await settle();
    fireEvent.click(compareButton());
    await settle();
    await settle();
    expect(statuses.at(-1)).toBe("Spectrum comparison failed");
    expect(screen.getByRole("status").textContent).toBe("Another audio analysis is already running.");
    expect(compareButton().disabled).toBe(false);
  });
});
