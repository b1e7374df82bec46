// What the spectrum view says about each band and about the comparison as a whole.
import { formatNumber } from "../../i18n/format";
import type { SpectrumBandDifference, SpectrumBandId } from "../../records/spectrum";

/** Differences below this read as similar (the hint text rounds it to 0.8 dB). */
export const SIMILAR_BAND_DB = 0.75;
/** A difference of this size fills its half of the bar. */
export const FULL_SCALE_BAND_DB = 12;

export type BandSide = "a" | "b" | "similar" | "unavailable";

export interface BandVerdict {
  id: SpectrumBandId;
  side: BandSide;
  /** |difference| with one decimal, for the side that has more energy. */
  difference: string | null;
  /** Share of the whole bar the fill takes, 0..50 (percent). */
  fillPercent: number;
}

export function bandVerdict(band: SpectrumBandDifference, language = "en"): BandVerdict {
  const value = band.differenceDb;
  if (value === null || !Number.isFinite(value)) {
    return { id: band.id, side: "unavailable", difference: null, fillPercent: 0 };
  }
  const magnitude = Math.abs(value);
  if (magnitude < SIMILAR_BAND_DB) {
    return { id: band.id, side: "similar", difference: null, fillPercent: 0 };
  }
  return {
    id: band.id,
    side: value > 0 ? "a" : "b",
    difference: formatNumber(language, magnitude, { decimals: 1, grouping: false }),
    fillPercent: Math.min(magnitude / FULL_SCALE_BAND_DB, 1) * 50,
  };
}

// The spectrum panel's own texts write decibels "dB" in both languages; its numbers follow the language.

/** The correction applied to A, "0.0 dB" for anything under 0.05 dB either way. */
export function formatLevelCorrection(levelMatchDb: number, language = "en"): string {
  const value = Math.abs(levelMatchDb) < 0.05 || !Number.isFinite(levelMatchDb) ? 0 : levelMatchDb;
  return `${formatNumber(language, value, { decimals: 1, signed: true, grouping: false })} dB`;
}

export function formatAnalyzedSeconds(language: string, seconds: number): string {
  return formatNumber(language, seconds, { maxDecimals: 1 });
}
