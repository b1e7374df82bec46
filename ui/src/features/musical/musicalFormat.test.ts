import { describe, expect, it } from "vitest";
import type { LoopInspectionResult } from "../../records/audio";
import { confidenceLevel, formatBpm, formatDriftMs, loopActionText } from "./musicalFormat";

const loop = (overrides: Partial<LoopInspectionResult>): LoopInspectionResult => ({
  status: "goodCandidate",
  nearestBeats: 16,
  nearestBars: 4,
  timingDriftMs: 3,
  timingToleranceMs: 10,
  boundaryDiscontinuity: 0.01,
  boundaryThreshold: 0.2,
  boundaryRisk: false,
  ...overrides,
});

describe("musical helpers", () => {
  it.each([
    [0.72, "high"],
    [0.71, "medium"],
    [0.45, "medium"],
    [0.44, "low"],
    [1, "high"],
    [0, "low"],
  ])("confidenceLevel(%s) = %s", (confidence, level) => {
    expect(confidenceLevel(confidence)).toBe(level);
  });

  it.each([
    [120, "120"],
    [127.5, "127.5"],
    [60, "60"],
    [99.94, "99.9"],
  ])("formatBpm(%s) = %s", (bpm, text) => {
    expect(formatBpm(bpm)).toBe(text);
  });

  it.each([
    [0.4, "< 1 ms"],
    [0.999, "< 1 ms"],
    [1, "1 ms"],
    [12.6, "13 ms"],
  ])("formatDriftMs(%s) = %s", (drift, text) => {
    expect(formatDriftMs(drift)).toBe(text);
  });

  it.each([
    ["not a short loop", loop({ status: "notApplicable", boundaryRisk: true }), "Loop grid checking is limited to files from 0.25 to 60 seconds."],
    ["no tempo, clean boundary", loop({ status: "tempoUnavailable" }), "The boundary has no obvious jump, but a beat grid needs a stable BPM."],
    ["no tempo, risky boundary", loop({ status: "tempoUnavailable", boundaryRisk: true }), "Tempo is uncertain and the boundary may click. Check the cut manually."],
    ["boundary outranks timing", loop({ status: "attention", boundaryRisk: true, timingDriftMs: 40 }), "A waveform jump was found at the join. Check the cut and add a short crossfade only if needed."],
    ["drift above tolerance", loop({ status: "attention", timingDriftMs: 10.5 }), "The file length is outside the detected beat grid tolerance. Check the exact loop region in the DAW."],
    ["drift equal to tolerance", loop({ timingDriftMs: 10 }), "The duration and boundary are close to the detected grid. Listen across the join before using it."],
    ["no drift figures", loop({ timingDriftMs: null, timingToleranceMs: null }), "The duration and boundary are close to the detected grid. Listen across the join before using it."],
  ])("loopActionText: %s", (_label, value, text) => {
    expect(loopActionText(value, "en")).toBe(text);
  });

  it("gives the Russian advice in Russian", () => {
    expect(loopActionText(loop({ status: "notApplicable" }), "ru")).toBe(
      "Проверка сетки петли работает для файлов длительностью от 0,25 до 60 секунд.",
    );
  });
});
