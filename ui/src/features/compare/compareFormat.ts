// How the Compare screen writes times, gains and measured values, in the interface language.
import { formatNumber, formatQuantity, type Unit } from "../../i18n/format";
import type { ReferencePlayerSettings } from "../settings/settingsClient";

function isFiniteNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

/** m:ss from the whole seconds; "0:00" for nothing to show. */
export function formatPlaybackTime(seconds: number): string {
  if (!isFiniteNumber(seconds) || seconds <= 0) {
    return "0:00";
  }
  const whole = Math.floor(seconds);
  const minutes = Math.floor(whole / 60);
  const rest = whole % 60;
  return `${minutes}:${String(rest).padStart(2, "0")}`;
}

/** One decimal, "+" only above zero; 0.0 for a gain that is not finite. */
export function formatMatchGain(language: string, gainDb: number): string {
  return formatQuantity(language, isFiniteNumber(gainDb) ? gainDb : 0, "dB", { decimals: 1, signed: true });
}

export function formatLufs(language: string, value: number | null): string {
  return formatQuantity(language, value, "LUFS", { decimals: 1 });
}

/** A comparison cell: "--" when missing, a number with the row's decimals and unit, a text as it is. */
export function formatComparisonValue(
  language: string,
  value: number | string | null,
  decimals: number,
  unit: Unit | null,
): string {
  if (typeof value === "string") {
    return value;
  }
  // Sample rates are grouped as everywhere else ("48 000 Гц"); levels and seconds never reach it.
  return formatQuantity(language, value, unit, { decimals, grouping: unit === "Hz" });
}

/** A channel count, or "--". */
export function formatChannels(language: string, value: number | null): string {
  return formatNumber(language, value);
}

/** Identifies saved player settings, so the same values are applied to the engine once. */
export function referencePlayerSettingsKey(settings: ReferencePlayerSettings): string {
  return [
    settings.trackAVolume.toFixed(3),
    settings.referenceBVolume.toFixed(3),
    String(settings.loudnessMatchEnabled),
  ].join(":");
}
