import { screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import type { MusicalAnalysisResult } from "../../records/audio";
import { MusicalInspectorView } from "./MusicalInspectorView";
import { renderInLanguage } from "../../testing/renderInLanguage";

const musical = (overrides: Partial<MusicalAnalysisResult> = {}): MusicalAnalysisResult => ({
  analyzedSeconds: 180,
  bpm: { value: 127.5, confidence: 0.5, alternatives: [60, 240] },
  key: { tonic: "cSharp", mode: "minor", confidence: 0.8, alternative: null },
  loopInspector: {
    status: "notApplicable",
    nearestBeats: null,
    nearestBars: null,
    timingDriftMs: null,
    timingToleranceMs: null,
    boundaryDiscontinuity: 0.1,
    boundaryThreshold: 0.2,
    boundaryRisk: false,
  },
  energyProfile: null,
  transientProfile: {
    segments: [
      { startSeconds: 0, endSeconds: 90, eventCount: 12, relativeDensity: 1 },
      { startSeconds: 90, endSeconds: 180, eventCount: 0, relativeDensity: 0 },
    ],
    eventsPerSecond: 7.5,
    totalEvents: 12,
  },
  ...overrides,
});

describe("MusicalInspectorView", () => {
  it("shows nothing without a musical analysis", () => {
    const { container } = renderInLanguage(<MusicalInspectorView result={analysisResult()} />);
    expect(container.innerHTML).toBe("");
  });

  it("shows tempo, key, the window note and one column per transient segment", () => {
    const { container } = renderInLanguage(
      <MusicalInspectorView result={analysisResult({ durationSeconds: 240, musicalAnalysis: musical() })} />,
    );
    expect(screen.getByText("127.5")).toBeTruthy();
    expect(screen.getByText("60 / 240 BPM")).toBeTruthy();
    expect(screen.getByText("C# minor")).toBeTruthy();
    expect(screen.getByText("Analyzed the first 3:00")).toBeTruthy();
    expect(screen.getByText("Medium confidence").getAttribute("title")).toBe("Analysis confidence: 50%");
    expect(container.querySelector(".musical-loop-details")).toBeNull();
    const energy = [...container.querySelectorAll<HTMLElement>(".musical-motion-energy")].map((bar) => bar.style.height);
    expect(energy).toEqual(["15%", "15%"]);
    expect(screen.getByText("0:00 to 1:30: energy 15%, detected attacks 12")).toBeTruthy();
  });

  it("shows the unavailable blocks and no note when the whole file was analysed", () => {
    renderInLanguage(
      <MusicalInspectorView
        result={analysisResult({ durationSeconds: 180.005, musicalAnalysis: musical({ bpm: null, key: null, transientProfile: null }) })}
      />,
      "ru",
    );
    expect(screen.getByText("Устойчивый темп не найден")).toBeTruthy();
    expect(screen.getByText("Тональность неоднозначна")).toBeTruthy();
    expect(screen.queryByText(/Проанализированы первые/)).toBeNull();
  });
});
