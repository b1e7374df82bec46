// How the Compare screen writes times, gains and measured values.
import type { ReferencePlayerSettings } from "../settings/settingsClient";

const MISSING = "--";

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

/** One decimal, "+" only above zero. */
export function formatMatchGain(gainDb: number): string {
  if (!isFiniteNumber(gainDb)) {
    return "0.0 dB";
  }
  const text = gainDb.toFixed(1);
  return `${gainDb > 0 ? "+" : ""}${text} dB`;
}

export function formatLufs(value: number | null): string {
  return isFiniteNumber(value) ? `${value.toFixed(1)} LUFS` : MISSING;
}

export function formatChannels(value: number | null): string {
  return isFiniteNumber(value) ? String(value) : MISSING;
}

/** A comparison cell: "--" when missing, a number with the row's decimals and unit, a text as it is. */
export function formatComparisonValue(value: number | string | null, decimals: number, suffix: string): string {
  if (typeof value === "string") {
    return value;
  }
  return isFiniteNumber(value) ? `${value.toFixed(decimals)}${suffix}` : MISSING;
}

/** Identifies saved player settings, so the same values are applied to the engine once. */
export function referencePlayerSettingsKey(settings: ReferencePlayerSettings): string {
  return [
    settings.trackAVolume.toFixed(3),
    settings.referenceBVolume.toFixed(3),
    String(settings.loudnessMatchEnabled),
  ].join(":");
}
