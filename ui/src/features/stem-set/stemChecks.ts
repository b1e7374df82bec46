// Comparing the stems of one song with a baseline stem: technical parameters and boundaries.
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";

export type StemStatus = "pending" | "inspecting" | "ready" | "analyzing" | "success" | "error" | "cancelled";

export interface StemBoundaries {
  leadingSilenceSeconds: number;
  abruptStart: boolean;
  abruptEnd: boolean;
}

export interface StemRecord {
  path: string;
  fileName: string;
  status: StemStatus;
  progress: number;
  metadata: AudioFileInfo | null;
  boundaries: StemBoundaries | null;
  error: string;
}

export type StemIssueKind =
  | "sampleRate"
  | "bitDepth"
  | "channels"
  | "duration"
  | "sampleFrames"
  | "leadingSilence"
  | "abruptStart"
  | "abruptEnd"
  | "unavailable"
  | "bitDepthUnknown"
  | "durationUnknown"
  | "sampleFramesUnknown";

export interface StemIssue {
  kind: StemIssueKind;
  severity: "warning" | "info";
  /** Seconds for duration and leading silence, frames for sample frames; positive when longer or later. */
  delta?: number;
}

export type StemSetStatus = "compatible" | "attention" | "incomplete";

export interface StemSetSummary {
  status: StemSetStatus;
  checked: number;
  differences: number;
  boundaryWarnings: number;
  unavailable: number;
}

export const STEM_FILE_LIMIT = 32;
export const STEM_DURATION_LIMIT_SECONDS = 7200;

const PARAMETER_KINDS: ReadonlySet<StemIssueKind> = new Set([
  "sampleRate",
  "bitDepth",
  "channels",
  "duration",
  "sampleFrames",
  "leadingSilence",
]);
const BOUNDARY_KINDS: ReadonlySet<StemIssueKind> = new Set(["leadingSilence", "abruptStart", "abruptEnd"]);

export function isParameterKind(kind: StemIssueKind): boolean {
  return PARAMETER_KINDS.has(kind);
}

export function isBoundaryKind(kind: StemIssueKind): boolean {
  return BOUNDARY_KINDS.has(kind);
}

const DURATION_TOLERANCE_SECONDS = 0.002;
const LEADING_SILENCE_TOLERANCE_SECONDS = 0.01;
// Silences are whole milliseconds, so 0.26 − 0.25 is exactly 10 ms in intent; binary floating point
// makes it slightly more, and a difference of exactly 10 ms is meant to pass.
const LEADING_SILENCE_EPSILON = 1e-9;

export function stemBoundariesOf(analysis: Pick<AudioAnalysisResult, "issueMarkers">): StemBoundaries {
  let leading = 0;
  for (const marker of analysis.issueMarkers) {
    if (marker.kind === "leadingSilence" && marker.endSeconds > leading) {
      leading = marker.endSeconds;
    }
  }
  return {
    leadingSilenceSeconds: Math.round(leading * 1000) / 1000,
    abruptStart: analysis.issueMarkers.some((marker) => marker.kind === "abruptStart"),
    abruptEnd: analysis.issueMarkers.some((marker) => marker.kind === "abruptEnd"),
  };
}

type ComparedRecord = Pick<StemRecord, "path" | "metadata" | "boundaries">;

export function compareStemToBaseline(record: ComparedRecord, baseline: ComparedRecord): StemIssue[] {
  const own = record.metadata;
  const base = baseline.metadata;
  if (own === null || base === null) {
    return [{ kind: "unavailable", severity: "info" }];
  }
  const same = record.path === baseline.path;
  const issues: StemIssue[] = [];
  const warn = (kind: StemIssueKind, delta?: number) =>
    issues.push(delta === undefined ? { kind, severity: "warning" } : { kind, severity: "warning", delta });

  if (!same && own.sampleRate !== base.sampleRate) {
    warn("sampleRate");
  }
  if (own.bitDepth === null || base.bitDepth === null) {
    issues.push({ kind: "bitDepthUnknown", severity: "info" });
  } else if (!same && own.bitDepth !== base.bitDepth) {
    warn("bitDepth");
  }
  if (!same && own.channels !== base.channels) {
    warn("channels");
  }
  if (own.durationSeconds === null || base.durationSeconds === null) {
    issues.push({ kind: "durationUnknown", severity: "info" });
  } else if (!same) {
    const delta = own.durationSeconds - base.durationSeconds;
    const tolerance =
      base.sampleRate !== null && base.sampleRate > 0
        ? Math.max(DURATION_TOLERANCE_SECONDS, 2 / base.sampleRate)
        : DURATION_TOLERANCE_SECONDS;
    if (Math.abs(delta) > tolerance) {
      warn("duration", delta);
    }
  }
  if (own.sampleFrames === null || base.sampleFrames === null) {
    issues.push({ kind: "sampleFramesUnknown", severity: "info" });
  } else if (!same && own.sampleRate === base.sampleRate && own.sampleFrames !== base.sampleFrames) {
    warn("sampleFrames", own.sampleFrames - base.sampleFrames);
  }
  if (!same && record.boundaries !== null && baseline.boundaries !== null) {
    const delta = record.boundaries.leadingSilenceSeconds - baseline.boundaries.leadingSilenceSeconds;
    if (Math.abs(delta) > LEADING_SILENCE_TOLERANCE_SECONDS + LEADING_SILENCE_EPSILON) {
      warn("leadingSilence", delta);
    }
  }
  if (record.boundaries?.abruptStart === true) {
    warn("abruptStart");
  }
  if (record.boundaries?.abruptEnd === true) {
    warn("abruptEnd");
  }
  return issues;
}

export function summarizeStemSet(records: readonly StemRecord[], baselinePath: string): StemSetSummary {
  const baseline = records.find((record) => record.path === baselinePath) ?? null;
  let checked = 0;
  let differences = 0;
  let boundaryWarnings = 0;
  let unavailable = 0;
  for (const record of records) {
    if (record.status !== "success") {
      unavailable += 1;
      continue;
    }
    checked += 1;
    const issues =
      baseline === null ? [{ kind: "unavailable" as const, severity: "info" as const }] : compareStemToBaseline(record, baseline);
    if (issues.some((issue) => isParameterKind(issue.kind))) {
      differences += 1;
    }
    if (issues.some((issue) => isBoundaryKind(issue.kind))) {
      boundaryWarnings += 1;
    }
    if (issues.some((issue) => issue.severity === "info")) {
      unavailable += 1;
    }
  }
  const status: StemSetStatus =
    checked < 2 || unavailable > 0 ? "incomplete" : differences > 0 || boundaryWarnings > 0 ? "attention" : "compatible";
  return { status, checked, differences, boundaryWarnings, unavailable };
}

export function pendingRecord(file: { path: string; fileName: string }): StemRecord {
  return { path: file.path, fileName: file.fileName, status: "pending", progress: 0, metadata: null, boundaries: null, error: "" };
}

export function updateRecord(records: readonly StemRecord[], path: string, change: Partial<StemRecord>): StemRecord[] {
  return records.map((record) => (record.path === path ? { ...record, ...change } : record));
}
