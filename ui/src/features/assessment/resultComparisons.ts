import { formatNumber, type Unit } from "../../i18n/format";
import type { AudioAnalysisResult } from "../../records/audio";
import type { CatalogKey } from "../../i18n/translate";
import type { DeliveryTargetProfile, ValuePolicy } from "./deliveryTargets";
import {
  CORRELATION_SCALE,
  LOUDNESS_RANGE_SCALE,
  LOUDNESS_SCALE,
  type MeasurementScale,
  scalePercent,
  TRUE_PEAK_SCALE,
} from "./measurementScales";

// ---- two checks of one track ----

export type VersionDeltaId = "score" | "loudness" | "truePeak" | "dynamics" | "stereo";

export interface VersionDelta {
  id: VersionDeltaId;
  previous: number;
  current: number;
  delta: number;
  decimals: number;
  unit: Unit | null;
}

/** The members of a check that comparisons read; stored and provisional entries both fit. */
export interface ComparableCheck {
  score: number;
  analysis: Pick<AudioAnalysisResult, "integratedLufs" | "truePeakDbtp" | "loudnessRangeLu" | "stereoCorrelation">;
}

export type ScoreTrend = "better" | "same" | "lower";

const VERSION_ROWS: readonly {
  id: VersionDeltaId;
  value: (check: ComparableCheck) => number | null;
  decimals: number;
  unit: Unit | null;
}[] = [
  { id: "score", value: (check) => check.score, decimals: 1, unit: null },
  { id: "loudness", value: (check) => check.analysis.integratedLufs, decimals: 1, unit: "LUFS" },
  { id: "truePeak", value: (check) => check.analysis.truePeakDbtp, decimals: 2, unit: "dBTP" },
  { id: "dynamics", value: (check) => check.analysis.loudnessRangeLu, decimals: 1, unit: "LU" },
  { id: "stereo", value: (check) => check.analysis.stereoCorrelation, decimals: 2, unit: null },
];

/** Rows of the measurements both checks have, in a fixed order; the delta is not rounded. */
export function compareVersions(current: ComparableCheck, previous: ComparableCheck): VersionDelta[] {
  const rows: VersionDelta[] = [];
  for (const row of VERSION_ROWS) {
    const before = row.value(previous);
    const after = row.value(current);
    if (before === null || after === null) {
      continue;
    }
    rows.push({
      id: row.id,
      previous: before,
      current: after,
      delta: after - before,
      decimals: row.decimals,
      unit: row.unit,
    });
  }
  return rows;
}

const TREND_TOLERANCE = 0.05;

/** Scores carry one decimal, so any change of 0.1 or more counts. */
export function scoreTrend(current: Pick<ComparableCheck, "score">, previous: Pick<ComparableCheck, "score">): ScoreTrend {
  const delta = current.score - previous.score;
  if (delta > TREND_TOLERANCE) {
    return "better";
  }
  if (delta < -TREND_TOLERANCE) {
    return "lower";
  }
  return "same";
}

export function comparisonTextKey(trend: ScoreTrend): CatalogKey {
  return `analyzer.comparison.${trend}`;
}

export function comparisonMetricKey(id: VersionDeltaId): CatalogKey {
  return `analyzer.comparisonMetric.${id}`;
}

/** A delta as views print it: the row's decimals, "+" before a positive change. */
export function formatDelta(delta: number, decimals: number, language = "en"): string {
  const text = formatNumber(language, delta, { decimals, grouping: false });
  return delta > 0 ? `+${text}` : text;
}

/** A row's value as views print it: its decimals, no digit grouping. */
export function formatRowValue(value: number, decimals: number, language = "en"): string {
  return formatNumber(language, value, { decimals, grouping: false });
}

// ---- A/B comparison of two masters ----

export interface MasterMeasurementSummary {
  integratedLufs: number | null;
  truePeakDbtp: number | null;
  loudnessRangeLu: number | null;
  rmsDbfs: number | null;
  stereoCorrelation: number | null;
  format: string | null;
  sampleRate: number | null;
  bitDepth: number | null;
  durationSeconds: number | null;
}

export type ComparisonRowId =
  | "loudness"
  | "truePeak"
  | "dynamics"
  | "rms"
  | "stereo"
  | "format"
  | "sampleRate"
  | "bitDepth"
  | "duration";

export interface ComparisonRow {
  id: ComparisonRowId;
  a: number | string | null;
  b: number | string | null;
  decimals: number;
  unit: Unit | null;
}

const MASTER_ROWS: readonly {
  id: ComparisonRowId;
  value: (summary: MasterMeasurementSummary) => number | string | null;
  decimals: number;
  unit: Unit | null;
}[] = [
  { id: "loudness", value: (s) => s.integratedLufs, decimals: 1, unit: "LUFS" },
  { id: "truePeak", value: (s) => s.truePeakDbtp, decimals: 2, unit: "dBTP" },
  { id: "dynamics", value: (s) => s.loudnessRangeLu, decimals: 1, unit: "LU" },
  { id: "rms", value: (s) => s.rmsDbfs, decimals: 1, unit: "dBFS" },
  { id: "stereo", value: (s) => s.stereoCorrelation, decimals: 2, unit: null },
  { id: "format", value: (s) => (s.format === null ? null : s.format.toUpperCase()), decimals: 0, unit: null },
  { id: "sampleRate", value: (s) => s.sampleRate, decimals: 0, unit: "Hz" },
  { id: "bitDepth", value: (s) => s.bitDepth, decimals: 0, unit: "bit" },
  { id: "duration", value: (s) => s.durationSeconds, decimals: 2, unit: "s" },
];

export function buildMasterComparisonRows(a: MasterMeasurementSummary, b: MasterMeasurementSummary): ComparisonRow[] {
  return MASTER_ROWS.map((row) => ({
    id: row.id,
    a: row.value(a),
    b: row.value(b),
    decimals: row.decimals,
    unit: row.unit,
  }));
}

export type MeasurementPositionId = "loudness" | "truePeak" | "dynamics" | "stereo";

export interface MeasurementPosition {
  id: MeasurementPositionId;
  a: number | null;
  b: number | null;
  aPercent: number | null;
  bPercent: number | null;
  decimals: number;
  unit: Unit | null;
}

const POSITION_ROWS: readonly {
  id: MeasurementPositionId;
  value: (summary: MasterMeasurementSummary) => number | null;
  scale: MeasurementScale;
  decimals: number;
  unit: Unit | null;
}[] = [
  { id: "loudness", value: (s) => s.integratedLufs, scale: LOUDNESS_SCALE, decimals: 1, unit: "LUFS" },
  { id: "truePeak", value: (s) => s.truePeakDbtp, scale: TRUE_PEAK_SCALE, decimals: 2, unit: "dBTP" },
  { id: "dynamics", value: (s) => s.loudnessRangeLu, scale: LOUDNESS_RANGE_SCALE, decimals: 1, unit: "LU" },
  { id: "stereo", value: (s) => s.stereoCorrelation, scale: CORRELATION_SCALE, decimals: 2, unit: null },
];

export function buildMeasurementPositions(
  a: MasterMeasurementSummary,
  b: MasterMeasurementSummary,
): MeasurementPosition[] {
  return POSITION_ROWS.map((row) => {
    const valueA = row.value(a);
    const valueB = row.value(b);
    return {
      id: row.id,
      a: valueA,
      b: valueB,
      aPercent: scalePercent(valueA, row.scale.min, row.scale.max),
      bPercent: scalePercent(valueB, row.scale.min, row.scale.max),
      decimals: row.decimals,
      unit: row.unit,
    };
  });
}

export type ConclusionWinner = "a" | "b" | "same" | "unavailable";

export type MasterConclusionId = "louder" | "moreDynamics" | "moreHeadroom" | "closerProfile";

export interface MasterConclusion {
  id: MasterConclusionId;
  winner: ConclusionWinner;
}

function isFiniteNumber(value: number | null | undefined): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

/** The side with the higher value, "same" within the tolerance (inclusive). */
export function pickHigherWinner(x: number | null, y: number | null, tolerance: number): ConclusionWinner {
  if (!isFiniteNumber(x) || !isFiniteNumber(y)) {
    return "unavailable";
  }
  if (Math.abs(x - y) <= tolerance) {
    return "same";
  }
  return x > y ? "a" : "b";
}

export function pickLowerWinner(x: number | null, y: number | null, tolerance: number): ConclusionWinner {
  const winner = pickHigherWinner(x, y, tolerance);
  return winner === "a" ? "b" : winner === "b" ? "a" : winner;
}

export function valueMeetsPolicy(value: number, list: readonly number[], policy: ValuePolicy | string): boolean {
  if (policy === "native") {
    return true;
  }
  if (policy === "minimum") {
    return value >= Math.min(...list);
  }
  return list.includes(value);
}

/**
 * How many of five profile checks a master fails; null when a value needed is missing, so an
 * MP3 (no bit depth) is never counted.
 */
export function countProfileMismatches(
  summary: MasterMeasurementSummary,
  profile: DeliveryTargetProfile,
): number | null {
  const { integratedLufs, truePeakDbtp, format, sampleRate, bitDepth } = summary;
  if (integratedLufs === null || truePeakDbtp === null || format === null || sampleRate === null || bitDepth === null) {
    return null;
  }
  const failed = [
    integratedLufs < profile.loudnessMinLufs || integratedLufs > profile.loudnessMaxLufs,
    truePeakDbtp > profile.truePeakMaxDbtp,
    !(profile.recommendedFormats as readonly string[]).includes(format),
    !valueMeetsPolicy(sampleRate, profile.sampleRates, profile.sampleRatePolicy),
    !valueMeetsPolicy(bitDepth, profile.bitDepths, profile.bitDepthPolicy),
  ];
  return failed.filter(Boolean).length;
}

export function buildMasterConclusions(
  a: MasterMeasurementSummary,
  b: MasterMeasurementSummary,
  profile: DeliveryTargetProfile,
): MasterConclusion[] {
  return [
    { id: "louder", winner: pickHigherWinner(a.integratedLufs, b.integratedLufs, 0.1) },
    { id: "moreDynamics", winner: pickHigherWinner(a.loudnessRangeLu, b.loudnessRangeLu, 0.1) },
    { id: "moreHeadroom", winner: pickLowerWinner(a.truePeakDbtp, b.truePeakDbtp, 0.05) },
    {
      id: "closerProfile",
      winner: pickLowerWinner(countProfileMismatches(a, profile), countProfileMismatches(b, profile), 0),
    },
  ];
}
