import { formatNumber, formatQuantity, formatSeconds } from "../../i18n/format";
// Placement and wording helpers of the problem map; the musical panel reuses the time label.

/** 0:00, 3:07, 1:02:03: whole seconds, halves rounded up, negatives and non-numbers as 0. */
export function formatTimelineTime(seconds: number): string {
  const total = Math.max(0, Math.floor((Number.isFinite(seconds) ? seconds : 0) + 0.5));
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const secs = String(total % 60).padStart(2, "0");
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, "0")}:${secs}` : `${minutes}:${secs}`;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** Horizontal place of a marker in percent, kept off the very edges. */
export function timelinePosition(startSeconds: number, durationSeconds: number): number {
  if (!Number.isFinite(startSeconds) || !Number.isFinite(durationSeconds) || durationSeconds <= 0) {
    return 0;
  }
  return clamp((startSeconds / durationSeconds) * 100, 1, 99);
}

/** Height of an overview bar: -60 dBFS and below at the 4 % floor, 0 dBFS full height. */
export function overviewBarHeight(levelDbfs: number): number {
  if (!Number.isFinite(levelDbfs)) {
    return 4;
  }
  return clamp(((levelDbfs + 60) / 60) * 100, 4, 100);
}

const LANES: Readonly<Record<string, number>> = {
  sampleClipping: 10,
  abruptStart: 10,
  abruptEnd: 10,
  phaseRisk: 34,
  leadingSilence: 58,
  trailingSilence: 58,
  dcOffset: 80,
  channelImbalance: 80,
};

/** Vertical lane of a marker kind in percent; related kinds share a lane. */
export function markerLane(kind: string): number {
  return LANES[kind] ?? 80;
}

/** A marker's measured value or threshold in the unit of its kind; null when there is none. */
export function formatIssueValue(kind: string, value: number | null, language = "en"): string | null {
  if (value === null || !Number.isFinite(value)) {
    return null;
  }
  switch (kind) {
    case "sampleClipping":
    case "abruptStart":
    case "abruptEnd":
      return formatQuantity(language, value, "dBFS", { decimals: 2 });
    case "phaseRisk":
      return formatNumber(language, value, { decimals: 2 });
    case "dcOffset":
      return `${formatNumber(language, value * 100, { decimals: 1 })}%`;
    case "channelImbalance":
      return formatQuantity(language, value, "dB", { decimals: 1 });
    case "leadingSilence":
    case "trailingSilence":
      return formatSeconds(language, value);
    default:
      return null;
  }
}
