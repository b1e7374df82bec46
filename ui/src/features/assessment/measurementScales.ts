// Fixed display scales shared by the range bars and the A/B positions.

export interface MeasurementScale {
  min: number;
  max: number;
}

export const LOUDNESS_SCALE: MeasurementScale = { min: -30, max: -5 };
export const TRUE_PEAK_SCALE: MeasurementScale = { min: -6, max: 1 };
export const LOUDNESS_RANGE_SCALE: MeasurementScale = { min: 0, max: 20 };
export const CORRELATION_SCALE: MeasurementScale = { min: -1, max: 1 };

/** Where a value sits on a scale, 0..100 and not rounded; null for a missing or non-finite value. */
export function scalePercent(value: number | null | undefined, min: number, max: number): number | null {
  if (typeof value !== "number" || !Number.isFinite(value)) {
    return null;
  }
  const percent = ((value - min) / (max - min)) * 100;
  return Math.min(Math.max(percent, 0), 100);
}
