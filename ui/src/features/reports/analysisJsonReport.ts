// The JSON analysis report ("JSON Backup"): one stored check carried out of the application and
// back. Building is plain copying; reading checks the whole file before anything is imported.
import { isAssessmentKey } from "../assessment/assessmentCopy";
import { type AnalysisHistoryEntry, assessmentStatusSchema } from "../../records/history";
import {
  audioFormatSchema,
  audioIssueKindSchema,
  loopInspectionResultSchema,
  musicalModeSchema,
  pitchClassSchema,
} from "../../records/audio";
import { isDeliveryTargetId } from "../assessment/deliveryTargets";
import { hasTranslation } from "../../i18n/translate";
import { withheldReportPath } from "./reportFileName";

export const REPORT_TYPE = "quenbar.analysis-report";
const OLDER_REPORT_TYPE = "corvelanthis.analysis-report";
export const REPORT_SCHEMA_VERSION = 1;
export const MAX_REPORT_TEXT_UNITS = 2_097_152;

/** The entry as written: the stored entry whose path (and file info path) may be withheld. */
export type ReportEntry = Omit<AnalysisHistoryEntry, "path" | "fileInfo"> & {
  path: string | null;
  fileInfo: (Omit<NonNullable<AnalysisHistoryEntry["fileInfo"]>, "path"> & { path: string | null }) | null;
};

export interface AnalysisJsonReport {
  reportType: string;
  reportSchemaVersion: number;
  exportedAtMs: number;
  privacy: { localPathIncluded: boolean };
  entry: ReportEntry;
}

export interface JsonReportOptions {
  includeLocalPath?: boolean;
  exportedAtMs?: number;
}

export function buildAnalysisJsonReport(entry: AnalysisHistoryEntry, options: JsonReportOptions = {}): AnalysisJsonReport {
  const include = options.includeLocalPath ?? false;
  const path = include ? entry.path : null;
  return {
    reportType: REPORT_TYPE,
    reportSchemaVersion: REPORT_SCHEMA_VERSION,
    exportedAtMs: options.exportedAtMs ?? Date.now(),
    privacy: { localPathIncluded: include },
    entry: { ...entry, path, fileInfo: entry.fileInfo ? { ...entry.fileInfo, path } : null },
  };
}

export function analysisJsonReportText(entry: AnalysisHistoryEntry, options: JsonReportOptions = {}): string {
  return `${JSON.stringify(buildAnalysisJsonReport(entry, options), null, 2)}\n`;
}

export type ReportValidationCode = "invalid" | "unsupportedVersion";

export class AnalysisJsonReportValidationError extends Error {
  readonly code: ReportValidationCode;
  constructor(message: string, code: ReportValidationCode = "invalid") {
    super(message);
    this.name = "AnalysisJsonReportValidationError";
    this.code = code;
  }
}

type Json = unknown;
type JsonObject = Record<string, Json>;

const fail = (message: string, code?: ReportValidationCode): never => {
  throw new AnalysisJsonReportValidationError(message, code);
};
const check = (ok: boolean, message: string) => {
  if (!ok) {
    fail(message);
  }
};

const isObject = (value: Json): value is JsonObject =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const isFiniteNumber = (value: Json): value is number => typeof value === "number" && Number.isFinite(value);
const isWhole = (value: Json, min: 0 | 1): value is number =>
  typeof value === "number" && Number.isInteger(value) && Math.abs(value) <= Number.MAX_SAFE_INTEGER && value >= min;
const isText = (value: Json, max: number, blankAllowed = false): value is string =>
  typeof value === "string" && value.length <= max && (blankAllowed || value.trim() !== "");
const inRange = (value: Json, low: number, high: number): value is number =>
  isFiniteNumber(value) && value >= low && value <= high;
const isNullOrFinite = (value: Json) => value === null || isFiniteNumber(value);
const isOneOf = (value: Json, options: readonly string[]) => typeof value === "string" && options.includes(value);
/** Present with the member's own value; an absent member reads as undefined and fails the tests. */
const member = (object: JsonObject, key: string): Json => (Object.hasOwn(object, key) ? object[key] : undefined);
const absentOrNull = (object: JsonObject, key: string) => !Object.hasOwn(object, key) || object[key] === null;

const FORMATS = audioFormatSchema.options;
const STATUSES = assessmentStatusSchema.options;
const MARKER_KINDS = audioIssueKindSchema.options;
const TONICS = pitchClassSchema.options;
const MODES = musicalModeSchema.options;
const LOOP_STATUSES = loopInspectionResultSchema.shape.status.options;
const RULE_METRICS = ["integratedLufs", "peaks", "stereoCorrelation", "loudnessRange", "format", "sampleRate"];
const RULE_SEVERITIES = ["positive", "info", "warning", "critical"];
const EXPORT_CATEGORIES = ["format", "codec", "sampleRate", "bitDepth", "channels", "duration", "fileSize", "metadata"];
const EXPORT_SEVERITIES = ["pass", "info", "warning"];
const SPAN_SLACK = 0.01;

function pathMatchesPrivacy(path: Json, localPathIncluded: boolean): boolean {
  return localPathIncluded ? isText(path, 32768) : path === null;
}

function checkTimedSpans(list: Json, max: number, duration: number, listMessage: string, itemMessage: string, extra: (item: JsonObject) => boolean) {
  check(Array.isArray(list) && list.length <= max, listMessage);
  for (const item of list as Json[]) {
    const ok =
      isObject(item) &&
      inRange(member(item, "startSeconds"), 0, Infinity) &&
      isFiniteNumber(member(item, "endSeconds")) &&
      (item.endSeconds as number) >= (item.startSeconds as number) &&
      (item.endSeconds as number) <= duration + SPAN_SLACK &&
      extra(item);
    check(ok, itemMessage);
  }
}

function checkProfileSegments(
  segments: Json[],
  analysed: number,
  message: string,
  extra: (segment: JsonObject) => boolean,
) {
  for (const segment of segments) {
    const ok =
      isObject(segment) &&
      inRange(member(segment, "startSeconds"), 0, analysed) &&
      inRange(member(segment, "endSeconds"), 0, analysed + SPAN_SLACK) &&
      (segment.endSeconds as number) >= (segment.startSeconds as number) &&
      extra(segment);
    check(ok, message);
  }
}

function checkMusicalAnalysis(musical: Json, duration: number) {
  const valid =
    isObject(musical) &&
    inRange(member(musical, "analyzedSeconds"), 0, Math.min(duration, 180) + SPAN_SLACK) &&
    isObject(member(musical, "loopInspector"));
  check(valid, "The JSON report musical analysis is invalid.");
  const music = musical as JsonObject;
  const analysed = music.analyzedSeconds as number;

  const bpm = member(music, "bpm");
  if (bpm !== null) {
    const alternatives = isObject(bpm) ? member(bpm, "alternatives") : undefined;
    check(
      isObject(bpm) &&
        inRange(member(bpm, "value"), 40, 240) &&
        inRange(member(bpm, "confidence"), 0, 1) &&
        Array.isArray(alternatives) &&
        alternatives.length <= 2 &&
        alternatives.every((value) => inRange(value, 40, 240)),
      "The JSON report BPM estimate is invalid.",
    );
  }

  const key = member(music, "key");
  if (key !== null) {
    const alternative = isObject(key) ? member(key, "alternative") : undefined;
    check(
      isObject(key) &&
        isOneOf(member(key, "tonic"), TONICS) &&
        isOneOf(member(key, "mode"), MODES) &&
        inRange(member(key, "confidence"), 0, 1) &&
        (alternative === null ||
          (isObject(alternative) && isOneOf(member(alternative, "tonic"), TONICS) && isOneOf(member(alternative, "mode"), MODES))),
      "The JSON report key estimate is invalid.",
    );
  }

  const loop = music.loopInspector as JsonObject;
  const optionalWhole = (value: Json, max: number) => value === null || (isWhole(value, 0) && value <= max);
  const optionalNonNegative = (value: Json) => value === null || inRange(value, 0, Infinity);
  check(
    isOneOf(member(loop, "status"), LOOP_STATUSES) &&
      optionalWhole(member(loop, "nearestBeats"), 1000) &&
      optionalWhole(member(loop, "nearestBars"), 250) &&
      optionalNonNegative(member(loop, "timingDriftMs")) &&
      optionalNonNegative(member(loop, "timingToleranceMs")) &&
      inRange(member(loop, "boundaryDiscontinuity"), 0, Infinity) &&
      isFiniteNumber(member(loop, "boundaryThreshold")) &&
      (loop.boundaryThreshold as number) > 0 &&
      typeof member(loop, "boundaryRisk") === "boolean",
    "The JSON report loop inspection is invalid.",
  );

  if (!absentOrNull(music, "energyProfile")) {
    const energy = music.energyProfile;
    const segments = isObject(energy) ? member(energy, "segments") : undefined;
    check(
      isObject(energy) &&
        Array.isArray(segments) &&
        segments.length >= 1 &&
        segments.length <= 12 &&
        inRange(member(energy, "dynamicRangeDb"), 0, 120) &&
        isWhole(member(energy, "peakSegmentIndex"), 0) &&
        (energy.peakSegmentIndex as number) < segments.length,
      "The JSON report energy profile is invalid.",
    );
    checkProfileSegments(
      segments as Json[],
      analysed,
      "The JSON report energy profile segment is invalid.",
      (segment) => inRange(member(segment, "rmsDbfs"), -120, 0) && inRange(member(segment, "relativeEnergy"), 0, 1),
    );
  }

  if (!absentOrNull(music, "transientProfile")) {
    const transients = music.transientProfile;
    const segments = isObject(transients) ? member(transients, "segments") : undefined;
    check(
      isObject(transients) &&
        Array.isArray(segments) &&
        segments.length >= 1 &&
        segments.length <= 12 &&
        inRange(member(transients, "eventsPerSecond"), 0, 100) &&
        isWhole(member(transients, "totalEvents"), 0) &&
        (transients.totalEvents as number) <= 20000,
      "The JSON report transient profile is invalid.",
    );
    checkProfileSegments(
      segments as Json[],
      analysed,
      "The JSON report transient profile segment is invalid.",
      (segment) =>
        isWhole(member(segment, "eventCount"), 0) &&
        (segment.eventCount as number) <= 20000 &&
        inRange(member(segment, "relativeDensity"), 0, 1),
    );
    const sum = (segments as JsonObject[]).reduce((total, segment) => total + (segment.eventCount as number), 0);
    check(sum === (transients as JsonObject).totalEvents, "The JSON report transient profile total is invalid.");
  }
}

function checkAnalysis(analysis: Json) {
  check(isObject(analysis), "The JSON report analysis is missing.");
  const a = analysis as JsonObject;
  const finite = ["samplePeak", "samplePeakDbfs", "rms", "rmsDbfs", "truePeak", "truePeakDbtp"];
  const optional = ["integratedLufs", "loudnessRangeLu", "stereoCorrelation"];
  check(
    isWhole(member(a, "sampleRate"), 1) &&
      isWhole(member(a, "channels"), 1) &&
      isWhole(member(a, "sampleFrames"), 0) &&
      inRange(member(a, "durationSeconds"), 0, Infinity) &&
      finite.every((key) => isFiniteNumber(member(a, key))) &&
      optional.every((key) => isNullOrFinite(member(a, key))) &&
      isWhole(member(a, "truePeakOversamplingFactor"), 1),
    "The JSON report analysis values are invalid.",
  );
  const duration = a.durationSeconds as number;
  if (Object.hasOwn(a, "overview")) {
    checkTimedSpans(
      a.overview,
      180,
      duration,
      "The JSON report audio overview is invalid.",
      "The JSON report audio overview point is invalid.",
      (point) => isFiniteNumber(member(point, "peakDbfs")) && isFiniteNumber(member(point, "rmsDbfs")),
    );
  }
  if (Object.hasOwn(a, "issueMarkers")) {
    checkTimedSpans(
      a.issueMarkers,
      48,
      duration,
      "The JSON report issue markers are invalid.",
      "The JSON report issue marker is invalid.",
      (marker) =>
        isOneOf(member(marker, "kind"), MARKER_KINDS) &&
        isOneOf(member(marker, "severity"), ["warning", "info"]) &&
        isNullOrFinite(member(marker, "value")) &&
        isNullOrFinite(member(marker, "threshold")),
    );
  }
  if (!absentOrNull(a, "musicalAnalysis")) {
    checkMusicalAnalysis(a.musicalAnalysis, duration);
  }
}

function checkFileInfo(fileInfo: Json, entryPath: Json, localPathIncluded: boolean) {
  if (fileInfo === null) {
    return;
  }
  check(isObject(fileInfo), "The JSON report file metadata is invalid.");
  const info = fileInfo as JsonObject;
  check(
    pathMatchesPrivacy(member(info, "path"), localPathIncluded),
    "The JSON report local path does not match its privacy setting.",
  );
  check(info.path === entryPath, "The JSON report paths do not match.");
  const optionalWhole = (key: string, min: 0 | 1) => member(info, key) === null || isWhole(member(info, key), min);
  check(
    isText(member(info, "fileName"), 1024) &&
      isText(member(info, "extension"), 32) &&
      isOneOf(member(info, "format"), FORMATS) &&
      isText(member(info, "formatLabel"), 128) &&
      isText(member(info, "codec"), 256, true) &&
      isWhole(member(info, "fileSizeBytes"), 0) &&
      (member(info, "durationSeconds") === null || inRange(member(info, "durationSeconds"), 0, Infinity)) &&
      optionalWhole("sampleRate", 1) &&
      optionalWhole("channels", 1) &&
      optionalWhole("bitDepth", 1) &&
      optionalWhole("sampleFrames", 0),
    "The JSON report file metadata values are invalid.",
  );
}

function checkRules(rules: Json) {
  check(Array.isArray(rules) && rules.length <= 100, "The JSON report rules are invalid.");
  for (const rule of rules as Json[]) {
    const actual = isObject(rule) ? member(rule, "actualValue") : undefined;
    check(
      isObject(rule) &&
        isText(member(rule, "id"), 512) &&
        isOneOf(member(rule, "metric"), RULE_METRICS) &&
        isOneOf(member(rule, "severity"), RULE_SEVERITIES) &&
        typeof member(rule, "messageKey") === "string" &&
        isAssessmentKey(rule.messageKey as string) &&
        isFiniteNumber(member(rule, "scoreImpact")) &&
        (actual === null || isFiniteNumber(actual) || (typeof actual === "string" && actual.length <= 4096)) &&
        isText(member(rule, "expected"), 4096, true) &&
        isText(member(rule, "rationale"), 8192, true),
      "The JSON report contains an invalid assessment rule.",
    );
  }
}

function checkExportCheck(exportCheck: Json) {
  if (exportCheck === null) {
    return;
  }
  const findings = isObject(exportCheck) ? member(exportCheck, "findings") : undefined;
  check(
    isObject(exportCheck) &&
      isOneOf(member(exportCheck, "status"), ["pass", "attention"]) &&
      isWhole(member(exportCheck, "passedCount"), 0) &&
      isWhole(member(exportCheck, "warningCount"), 0) &&
      Array.isArray(findings) &&
      findings.length <= 100,
    "The JSON report Export Checker result is invalid.",
  );
  for (const finding of findings as Json[]) {
    const replacements = isObject(finding) ? member(finding, "replacements") : undefined;
    check(
      isObject(finding) &&
        isText(member(finding, "id"), 512) &&
        isOneOf(member(finding, "category"), EXPORT_CATEGORIES) &&
        isOneOf(member(finding, "severity"), EXPORT_SEVERITIES) &&
        typeof member(finding, "messageKey") === "string" &&
        hasTranslation(finding.messageKey as string) &&
        isObject(replacements) &&
        Object.entries(replacements).every(([name, value]) => name.length <= 256 && isText(value, 4096, true)),
      "The JSON report contains an invalid Export Checker finding.",
    );
  }
}

/**
 * Reads and checks a report completely, in a fixed order; the first failure raises
 * AnalysisJsonReportValidationError. The older report type is answered as the current one.
 */
export function parseAnalysisJsonReport(text: string): AnalysisJsonReport {
  if (text.trim() === "" || text.length > MAX_REPORT_TEXT_UNITS) {
    fail("The JSON report is empty or too large.");
  }
  let root: Json;
  try {
    root = JSON.parse(text);
  } catch {
    return fail("The JSON report is not valid JSON.");
  }
  check(isObject(root), "The JSON report root must be an object.");
  const report = root as JsonObject;
  if (member(report, "reportSchemaVersion") !== REPORT_SCHEMA_VERSION) {
    fail("The JSON report schema version is not supported.", "unsupportedVersion");
  }
  check(isOneOf(member(report, "reportType"), [REPORT_TYPE, OLDER_REPORT_TYPE]), "The JSON report type is invalid.");
  check(
    isWhole(member(report, "exportedAtMs"), 0) && isObject(member(report, "privacy")),
    "The JSON report metadata is invalid.",
  );
  const localPathIncluded = member(report.privacy as JsonObject, "localPathIncluded");
  check(typeof localPathIncluded === "boolean", "The JSON report privacy metadata is invalid.");
  const entry = member(report, "entry");
  check(isObject(entry), "The JSON report entry is missing.");
  const e = entry as JsonObject;
  check(
    isText(member(e, "id"), 512) &&
      isText(member(e, "fileName"), 1024) &&
      isOneOf(member(e, "format"), FORMATS) &&
      isDeliveryTargetId(member(e, "targetId")) &&
      isOneOf(member(e, "status"), STATUSES) &&
      inRange(member(e, "score"), 0, 10) &&
      isWhole(member(e, "createdAtMs"), 0) &&
      isText(member(e, "appVersion"), 128) &&
      isText(member(e, "scoringVersion"), 128),
    "The JSON report entry metadata is invalid.",
  );
  check(
    pathMatchesPrivacy(member(e, "path"), localPathIncluded as boolean),
    "The JSON report local path does not match its privacy setting.",
  );
  checkAnalysis(member(e, "analysis"));
  checkFileInfo(member(e, "fileInfo"), e.path, localPathIncluded as boolean);
  checkRules(member(e, "triggeredRules"));
  const primary = member(e, "primaryRecommendationKey");
  check(
    primary === null || (typeof primary === "string" && isAssessmentKey(primary)),
    "The JSON report recommendation key is invalid.",
  );
  checkExportCheck(member(e, "exportCheck"));
  return { ...(report as unknown as AnalysisJsonReport), reportType: REPORT_TYPE };
}

/** The entry to import: a withheld path becomes the placeholder, in the file info too. */
export function reportEntryForImport(report: AnalysisJsonReport): AnalysisHistoryEntry {
  const { entry } = report;
  const path = entry.path ?? withheldReportPath(entry);
  return { ...entry, path, fileInfo: entry.fileInfo ? { ...entry.fileInfo, path } : null };
}
