import type { LoopInspectionResult } from "../../records/audio";
import { formatNumber, unitSuffix } from "../../i18n/format";
import { translate, type CatalogKey } from "../../i18n/translate";

export type ConfidenceLevel = "low" | "medium" | "high";

export function confidenceLevel(confidence: number): ConfidenceLevel {
  if (confidence >= 0.72) {
    return "high";
  }
  return confidence >= 0.45 ? "medium" : "low";
}

/** 120, 127.5 / 127,5: whole tempos without decimals, others with one. */
export function formatBpm(bpm: number, language = "en"): string {
  return formatNumber(language, bpm, { maxDecimals: 1, grouping: false });
}

export function formatDriftMs(milliseconds: number, language = "en"): string {
  const ms = unitSuffix(language, "ms");
  return milliseconds < 1 ? `< 1${ms}` : `${formatNumber(language, milliseconds, { grouping: false })}${ms}`;
}

/** The advice line of the loop card: the boundary outranks the grid timing. */
export function loopActionKey(loop: LoopInspectionResult): CatalogKey {
  if (loop.status === "notApplicable") {
    return "musical.loopNotApplicableHint";
  }
  if (loop.status === "tempoUnavailable") {
    return loop.boundaryRisk ? "musical.loopNoTempoBoundaryRisk" : "musical.loopNoTempoHint";
  }
  if (loop.boundaryRisk) {
    return "musical.loopBoundaryAction";
  }
  if (loop.timingDriftMs !== null && loop.timingToleranceMs !== null && loop.timingDriftMs > loop.timingToleranceMs) {
    return "musical.loopTimingAction";
  }
  return "musical.loopGoodAction";
}

export function loopActionText(loop: LoopInspectionResult, language: string): string {
  return translate(language, loopActionKey(loop));
}

const PITCH_NAMES: Readonly<Record<string, string>> = {
  c: "C",
  cSharp: "C#",
  d: "D",
  dSharp: "D#",
  e: "E",
  f: "F",
  fSharp: "F#",
  g: "G",
  gSharp: "G#",
  a: "A",
  aSharp: "A#",
  b: "B",
};

/** "C# minor": the pitch name and the translated mode word. */
export function keyName(key: { tonic: string; mode: string }, language: string): string {
  const mode = translate(language, key.mode === "major" ? "musical.mode.major" : "musical.mode.minor");
  return `${PITCH_NAMES[key.tonic] ?? key.tonic} ${mode}`;
}
