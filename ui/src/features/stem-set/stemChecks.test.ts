import { describe, expect, it } from "vitest";
import type { AudioFileInfo, AudioIssueMarker } from "../../records/audio";
import {
  compareStemToBaseline,
  stemBoundariesOf,
  summarizeStemSet,
  type StemBoundaries,
  type StemRecord,
} from "./stemChecks";
import { issueText } from "./stemFormat";

function info(change: Partial<AudioFileInfo> = {}): AudioFileInfo {
  return {
    path: "/stems/x.wav",
    fileName: "x.wav",
    extension: "wav",
    format: "wav",
    formatLabel: "WAV",
    codec: "PCM",
    fileSizeBytes: 1000,
    durationSeconds: 10,
    sampleRate: 48000,
    channels: 2,
    bitDepth: 24,
    sampleFrames: 480000,
    ...change,
  };
}

const CLEAN: StemBoundaries = { leadingSilenceSeconds: 0.25, abruptStart: false, abruptEnd: false };

function stem(path: string, metadata: Partial<AudioFileInfo> | null = {}, boundaries: Partial<StemBoundaries> | null = {}): StemRecord {
  return {
    path,
    fileName: path,
    status: "success",
    progress: 1,
    metadata: metadata === null ? null : info(metadata),
    boundaries: boundaries === null ? null : { ...CLEAN, ...boundaries },
    error: "",
  };
}

const BASE = stem("base.wav");

function marker(kind: AudioIssueMarker["kind"], endSeconds: number): AudioIssueMarker {
  return { kind, severity: "warning", startSeconds: 0, endSeconds, value: null, threshold: null };
}

describe("stemBoundariesOf", () => {
  it("takes the latest leading-silence end in whole milliseconds and the abrupt edges", () => {
    expect(
      stemBoundariesOf({ issueMarkers: [marker("leadingSilence", 0.1234), marker("leadingSilence", 0.2506), marker("abruptEnd", 9)] }),
    ).toEqual({ leadingSilenceSeconds: 0.251, abruptStart: false, abruptEnd: true });
    expect(stemBoundariesOf({ issueMarkers: [marker("abruptStart", 0)] })).toEqual({
      leadingSilenceSeconds: 0,
      abruptStart: true,
      abruptEnd: false,
    });
  });
});

describe("compareStemToBaseline", () => {
  it.each<[string, StemRecord, string[]]>([
    ["a matching stem", stem("a.wav"), []],
    ["a stem without metadata", stem("a.wav", null), ["unavailable"]],
    [
      "1 ms longer at 48 kHz: within the duration tolerance, 48 frames more",
      stem("a.wav", { durationSeconds: 10.001, sampleFrames: 480048 }),
      ["sampleFrames:48"],
    ],
    ["3 ms shorter", stem("a.wav", { durationSeconds: 9.997, sampleFrames: 479856 }), ["duration:-0.003", "sampleFrames:-144"]],
    [
      "44.1 kHz against 48 kHz: a rate difference and no frame difference",
      stem("a.wav", { sampleRate: 44100, sampleFrames: 441000 }),
      ["sampleRate"],
    ],
    ["16-bit mono", stem("a.wav", { bitDepth: 16, channels: 1 }), ["bitDepth", "channels"]],
    ["an mp3 without bit depth", stem("a.mp3", { bitDepth: null }), ["bitDepthUnknown"]],
    ["unknown duration and frames", stem("a.wav", { durationSeconds: null, sampleFrames: null }), ["durationUnknown", "sampleFramesUnknown"]],
    ["silence 5 ms later", stem("a.wav", {}, { leadingSilenceSeconds: 0.255 }), []],
    ["silence exactly 10 ms later", stem("a.wav", {}, { leadingSilenceSeconds: 0.26 }), []],
    ["silence exactly 10 ms earlier", stem("a.wav", {}, { leadingSilenceSeconds: 0.24 }), []],
    ["silence 15 ms later", stem("a.wav", {}, { leadingSilenceSeconds: 0.265 }), ["leadingSilence:0.015"]],
    ["no boundaries yet", stem("a.wav", {}, null), []],
    ["clicks at both edges", stem("a.wav", {}, { abruptStart: true, abruptEnd: true }), ["abruptStart", "abruptEnd"]],
  ])("%s", (_, record, expected) => {
    const issues = compareStemToBaseline(record, BASE).map((issue) =>
      issue.delta === undefined ? issue.kind : `${issue.kind}:${Number(issue.delta.toFixed(6))}`,
    );
    expect(issues).toEqual(expected);
  });

  it("never finds parameter differences in the baseline itself, but shows its own clicks", () => {
    const baseline = stem("base.wav", {}, { abruptStart: true });
    expect(compareStemToBaseline(baseline, baseline).map((issue) => issue.kind)).toEqual(["abruptStart"]);
  });
});

describe("summarizeStemSet", () => {
  const failed: StemRecord = { ...stem("broken.wav", null, null), status: "error", error: "Audio file is corrupted." };
  it.each<[string, StemRecord[], object]>([
    ["matching stems", [BASE, stem("a.wav"), stem("b.wav")], { status: "compatible", checked: 3, differences: 0, boundaryWarnings: 0, unavailable: 0 }],
    [
      "one short stem and one that starts late",
      [BASE, stem("a.wav"), stem("short.wav", { durationSeconds: 8, sampleFrames: 384000 }), stem("late.wav", {}, { leadingSilenceSeconds: 0.75 })],
      { status: "attention", checked: 4, differences: 2, boundaryWarnings: 1, unavailable: 0 },
    ],
    ["a failed row", [BASE, stem("a.wav"), failed], { status: "incomplete", checked: 2, unavailable: 1 }],
    ["mp3 stems otherwise matching", [stem("base.wav", { bitDepth: null }), stem("a.mp3", { bitDepth: null })], { status: "incomplete", unavailable: 2 }],
    ["a single checked stem", [BASE], { status: "incomplete", checked: 1 }],
  ])("%s", (_, records, expected) => {
    expect(summarizeStemSet(records, "base.wav")).toMatchObject(expected);
  });
});

describe("issue lines", () => {
  it.each([
    ["en", { kind: "duration", severity: "warning", delta: 0.0031 }, "Duration differs by +3 ms"],
    ["en", { kind: "leadingSilence", severity: "warning", delta: -0.015 }, "Starts 15 ms earlier"],
    ["en", { kind: "leadingSilence", severity: "warning", delta: 2 }, "Starts 2,000 ms later"],
    ["ru", { kind: "leadingSilence", severity: "warning", delta: 2 }, "Начинается на 2\u00a0000 мс позже"],
    ["ru", { kind: "duration", severity: "warning", delta: 2 }, "Длительность отличается на +2\u00a0000 мс"],
    ["en", { kind: "sampleFrames", severity: "warning", delta: -48000 }, "Sample count differs by \u221248,000"],
    ["ru", { kind: "sampleFrames", severity: "warning", delta: 1200 }, "Число аудиокадров отличается на +1\u00a0200"],
    ["ru", { kind: "abruptEnd", severity: "warning" }, "Возможен щелчок в конце"],
  ] as const)("%s %o", (language, issue, expected) => {
    expect(issueText(language, issue)).toBe(expected);
  });
});
