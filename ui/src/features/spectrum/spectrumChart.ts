// Geometry of the spectrum chart: a log-frequency x axis and a dB y axis fitted to both curves.
import type { SpectrumBin } from "../../records/spectrum";

export const CHART = {
  width: 720,
  height: 292,
  paddingLeft: 48,
  paddingRight: 16,
  paddingTop: 18,
  paddingBottom: 34,
  minimumFrequencyHz: 20,
  maximumFrequencyHz: 20000,
} as const;

const PLOT_LEFT = CHART.paddingLeft;
const PLOT_RIGHT = CHART.width - CHART.paddingRight;
const PLOT_TOP = CHART.paddingTop;
const PLOT_BOTTOM = CHART.height - CHART.paddingBottom;
const FLOOR_DB = -72;
const CEILING_DB = 30;
const RANGE_STEP_DB = 6;
const MINIMUM_SPAN_DB = 24;

export const FREQUENCY_TICKS = [20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000] as const;

export interface DbRange {
  minimum: number;
  maximum: number;
}

function clamp01(value: number): number {
  return Math.min(Math.max(value, 0), 1);
}

/** Whole 6 dB steps around every finite value of both curves, at least 24 dB tall. */
export function chartRange(curves: readonly (readonly SpectrumBin[])[]): DbRange {
  const values = curves.flatMap((bins) => bins.map((bin) => bin.relativeDb)).filter((value) => Number.isFinite(value));
  if (values.length === 0) {
    return { minimum: -48, maximum: 12 };
  }
  let minimum = Math.max(FLOOR_DB, Math.floor(Math.min(...values) / RANGE_STEP_DB) * RANGE_STEP_DB);
  let maximum = Math.min(CEILING_DB, Math.ceil(Math.max(...values) / RANGE_STEP_DB) * RANGE_STEP_DB);
  if (maximum - minimum < MINIMUM_SPAN_DB) {
    const center = (minimum + maximum) / 2;
    minimum = Math.max(FLOOR_DB, Math.floor((center - MINIMUM_SPAN_DB / 2) / RANGE_STEP_DB) * RANGE_STEP_DB);
    maximum = Math.min(CEILING_DB, Math.ceil((center + MINIMUM_SPAN_DB / 2) / RANGE_STEP_DB) * RANGE_STEP_DB);
  }
  return { minimum, maximum };
}

export function frequencyX(frequencyHz: number): number {
  const low = Math.log(CHART.minimumFrequencyHz);
  const t = (Math.log(Math.max(frequencyHz, CHART.minimumFrequencyHz)) - low) / (Math.log(CHART.maximumFrequencyHz) - low);
  return PLOT_LEFT + clamp01(t) * (PLOT_RIGHT - PLOT_LEFT);
}

export function levelY(db: number, range: DbRange): number {
  const u = (db - range.minimum) / (range.maximum - range.minimum);
  return PLOT_BOTTOM - clamp01(u) * (PLOT_BOTTOM - PLOT_TOP);
}

/** One decimal, halves upwards (Math.round rounds -0.05 to -0.0, which prints as 0). */
function coordinate(value: number): string {
  const rounded = Math.round(value * 10) / 10;
  return (Object.is(rounded, -0) ? 0 : rounded).toFixed(1).replace(/\.0$/, "");
}

export function curvePath(bins: readonly SpectrumBin[], range: DbRange): string {
  if (bins.length === 0 || range.maximum <= range.minimum) {
    return "";
  }
  return bins
    .map((bin, index) => `${index === 0 ? "M" : "L"}${coordinate(frequencyX(bin.frequencyHz))},${coordinate(levelY(bin.relativeDb, range))}`)
    .join(" ");
}

export interface GridLine {
  y: number;
  label: string;
}

export function gridLines(range: DbRange): GridLine[] {
  return [0, 1, 2, 3, 4].map((i) => {
    const db = range.maximum - ((range.maximum - range.minimum) * i) / 4;
    return { y: levelY(db, range), label: String(Math.round(db)) };
  });
}

export interface FrequencyTick {
  x: number;
  label: string;
}

export function frequencyTickLabel(frequencyHz: number): string {
  return frequencyHz >= 1000 ? `${frequencyHz / 1000}k` : String(frequencyHz);
}

export function frequencyTicks(): FrequencyTick[] {
  return FREQUENCY_TICKS.map((frequency) => ({ x: frequencyX(frequency), label: frequencyTickLabel(frequency) }));
}

export const PLOT = { left: PLOT_LEFT, right: PLOT_RIGHT, top: PLOT_TOP, bottom: PLOT_BOTTOM } as const;
