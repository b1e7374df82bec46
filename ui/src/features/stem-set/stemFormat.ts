// Texts of the stem table's cells and issue lines.
import { formatNumber, unitText } from "../../i18n/format";
import { translate, translateUncheckedKey, type Language } from "../../i18n/translate";
import type { AudioFileInfo } from "../../records/audio";
import type { StemBoundaries, StemIssue } from "./stemChecks";

export const MISSING = "—";

function numberText(language: string, value: number): string {
  return formatNumber(language, value, { maxDecimals: 0 });
}

export function formatStemFormat(path: string, metadata: AudioFileInfo | null): string {
  if (metadata !== null && metadata.formatLabel !== "") {
    return metadata.formatLabel;
  }
  const dot = path.lastIndexOf(".");
  const extension = dot >= 0 ? path.slice(dot + 1) : "";
  return extension === "" || extension.includes("/") ? MISSING : extension.toUpperCase();
}

/** A cell's text: the table's own dash for a property the file does not have. */
export function cellText(value: number | null, format: (value: number) => string): string {
  return value === null ? MISSING : format(value);
}

export function formatChannels(language: Language, channels: number | null): string {
  if (channels === null) {
    return MISSING;
  }
  return channels === 1 ? translate(language, "stem.mono") : channels === 2 ? translate(language, "stem.stereo") : String(channels);
}

/** Minutes, a colon and seconds with three decimals padded to six characters (1:05.250). */
export function formatStemDuration(seconds: number | null): string {
  if (seconds === null || !Number.isFinite(seconds)) {
    return MISSING;
  }
  const minutes = Math.floor(seconds / 60);
  const rest = (seconds - minutes * 60).toFixed(3).padStart(6, "0");
  return `${minutes}:${rest}`;
}

export function formatFrames(language: string, frames: number | null): string {
  return cellText(frames, (value) => numberText(language, value));
}

export function formatBoundaries(language: Language, boundaries: StemBoundaries | null): string {
  if (boundaries === null) {
    return MISSING;
  }
  const parts: string[] = [];
  if (boundaries.leadingSilenceSeconds > 0) {
    const ms = Math.round(boundaries.leadingSilenceSeconds * 1000);
    parts.push(translate(language, "stem.leadingSilence", { value: `${numberText(language, ms)} ${unitText(language, "ms")}` }));
  }
  if (boundaries.abruptStart) {
    parts.push(translate(language, "stem.abruptStart"));
  }
  if (boundaries.abruptEnd) {
    parts.push(translate(language, "stem.abruptEnd"));
  }
  return parts.length > 0 ? parts.join(" · ") : translate(language, "stem.noBoundaryWarnings");
}

function millisecondsDelta(language: string, seconds: number): string {
  const ms = Math.round(seconds * 1000);
  return `${ms > 0 ? "+" : ms < 0 ? "\u2212" : ""}${numberText(language, Math.abs(ms))} ${unitText(language, "ms")}`;
}

function framesDelta(language: string, frames: number): string {
  const sign = frames > 0 ? "+" : frames < 0 ? "\u2212" : "";
  return `${sign}${numberText(language, Math.abs(frames))}`;
}

export function issueText(language: Language, issue: StemIssue): string {
  const key = `stem.issue.${issue.kind}`;
  if (issue.kind === "leadingSilence" && issue.delta !== undefined && issue.delta !== 0) {
    // More silence before the first sound than the first stem has means it starts later.
    const amount = `${numberText(language, Math.round(Math.abs(issue.delta) * 1000))} ${unitText(language, "ms")}`;
    return translate(language, issue.delta > 0 ? "stem.issue.startsLater" : "stem.issue.startsEarlier", { delta: amount });
  }
  if ((issue.kind === "duration" || issue.kind === "leadingSilence") && issue.delta !== undefined) {
    return translateUncheckedKey(language, key, { delta: millisecondsDelta(language, issue.delta) });
  }
  if (issue.kind === "sampleFrames" && issue.delta !== undefined) {
    return translateUncheckedKey(language, key, { delta: framesDelta(language, issue.delta) });
  }
  return translateUncheckedKey(language, key);
}
