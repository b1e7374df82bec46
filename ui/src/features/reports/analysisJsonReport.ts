// The JSON analysis report ("JSON Backup"): one stored check carried out of the application and
// back. Building is plain copying; reading checks the whole file before anything is imported.
import { z } from "zod";
import type { AnalysisHistoryEntry } from "../../records/history";
import { withheldReportPath } from "./reportFileName";
import {
  analysisValuesSchema,
  anyObject,
  bpmSchema,
  energyProfileValuesSchema,
  energySegmentsSchema,
  entryMetadataSchema,
  exportCheckValuesSchema,
  fileInfoValuesSchema,
  findingsSchema,
  issueMarkersSchema,
  keySchema,
  listOf,
  loopInspectionSchema,
  musicalAnalysisSchema,
  overviewPointsSchema,
  recommendationKeySchema,
  reportPathSchema,
  rulesSchema,
  transientProfileValuesSchema,
  transientSegmentsSchema,
} from "./reportEntrySchemas";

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

const fail = (message: string, code?: ReportValidationCode): never => {
  throw new AnalysisJsonReportValidationError(message, code);
};

/** The value as the schema reads it, or the report's failure with this step's text. */
function expectShape<T>(schema: z.ZodType<T>, value: unknown, message: string): T {
  const parsed = schema.safeParse(value);
  return parsed.success ? parsed.data : fail(message);
}

const reportTypeSchema = z.enum([REPORT_TYPE, OLDER_REPORT_TYPE]);
const reportMetadataSchema = z.looseObject({ exportedAtMs: z.int().min(0), privacy: anyObject });

function checkMusicalAnalysis(value: unknown, duration: number) {
  const music = expectShape(musicalAnalysisSchema(duration), value, "The JSON report musical analysis is invalid.");
  expectShape(bpmSchema, music.bpm, "The JSON report BPM estimate is invalid.");
  expectShape(keySchema, music.key, "The JSON report key estimate is invalid.");
  expectShape(loopInspectionSchema, music.loopInspector, "The JSON report loop inspection is invalid.");
  if (music.energyProfile != null) {
    const energy = expectShape(energyProfileValuesSchema, music.energyProfile, "The JSON report energy profile is invalid.");
    expectShape(
      energySegmentsSchema(music.analyzedSeconds),
      energy.segments,
      "The JSON report energy profile segment is invalid.",
    );
  }
  if (music.transientProfile != null) {
    const transients = expectShape(
      transientProfileValuesSchema,
      music.transientProfile,
      "The JSON report transient profile is invalid.",
    );
    const segments = expectShape(
      transientSegmentsSchema(music.analyzedSeconds),
      transients.segments,
      "The JSON report transient profile segment is invalid.",
    );
    const sum = segments.reduce((total, segment) => total + segment.eventCount, 0);
    if (sum !== transients.totalEvents) {
      fail("The JSON report transient profile total is invalid.");
    }
  }
}

function checkAnalysis(value: unknown) {
  const analysis = expectShape(anyObject, value, "The JSON report analysis is missing.");
  const { durationSeconds } = expectShape(analysisValuesSchema, analysis, "The JSON report analysis values are invalid.");
  if (analysis.overview !== undefined) {
    const points = expectShape(listOf(180), analysis.overview, "The JSON report audio overview is invalid.");
    expectShape(overviewPointsSchema(durationSeconds), points, "The JSON report audio overview point is invalid.");
  }
  if (analysis.issueMarkers !== undefined) {
    const markers = expectShape(listOf(48), analysis.issueMarkers, "The JSON report issue markers are invalid.");
    expectShape(issueMarkersSchema(durationSeconds), markers, "The JSON report issue marker is invalid.");
  }
  if (analysis.musicalAnalysis != null) {
    checkMusicalAnalysis(analysis.musicalAnalysis, durationSeconds);
  }
}

function checkFileInfo(value: unknown, entryPath: unknown, localPathIncluded: boolean) {
  if (value === null) {
    return;
  }
  const info = expectShape(anyObject, value, "The JSON report file metadata is invalid.");
  expectShape(reportPathSchema(localPathIncluded), info.path, "The JSON report local path does not match its privacy setting.");
  if (info.path !== entryPath) {
    fail("The JSON report paths do not match.");
  }
  expectShape(fileInfoValuesSchema, info, "The JSON report file metadata values are invalid.");
}

function checkExportCheck(value: unknown) {
  if (value === null) {
    return;
  }
  const exportCheck = expectShape(exportCheckValuesSchema, value, "The JSON report Export Checker result is invalid.");
  expectShape(findingsSchema, exportCheck.findings, "The JSON report contains an invalid Export Checker finding.");
}

/**
 * Reads and checks a report completely, in a fixed order; the first failure raises
 * AnalysisJsonReportValidationError. The older report type is answered as the current one.
 */
export function parseAnalysisJsonReport(text: string): AnalysisJsonReport {
  if (text.trim() === "" || text.length > MAX_REPORT_TEXT_UNITS) {
    fail("The JSON report is empty or too large.");
  }
  let root: unknown;
  try {
    root = JSON.parse(text);
  } catch {
    return fail("The JSON report is not valid JSON.");
  }
  const report = expectShape(anyObject, root, "The JSON report root must be an object.");
  if (report.reportSchemaVersion !== REPORT_SCHEMA_VERSION) {
    fail("The JSON report schema version is not supported.", "unsupportedVersion");
  }
  expectShape(reportTypeSchema, report.reportType, "The JSON report type is invalid.");
  const { privacy } = expectShape(reportMetadataSchema, report, "The JSON report metadata is invalid.");
  const localPathIncluded = expectShape(z.boolean(), privacy.localPathIncluded, "The JSON report privacy metadata is invalid.");
  const entry = expectShape(anyObject, report.entry, "The JSON report entry is missing.");
  expectShape(entryMetadataSchema, entry, "The JSON report entry metadata is invalid.");
  expectShape(reportPathSchema(localPathIncluded), entry.path, "The JSON report local path does not match its privacy setting.");
  checkAnalysis(entry.analysis);
  checkFileInfo(entry.fileInfo, entry.path, localPathIncluded);
  const rules = expectShape(listOf(100), entry.triggeredRules, "The JSON report rules are invalid.");
  expectShape(rulesSchema, rules, "The JSON report contains an invalid assessment rule.");
  expectShape(recommendationKeySchema, entry.primaryRecommendationKey, "The JSON report recommendation key is invalid.");
  checkExportCheck(entry.exportCheck);
  return { ...(report as unknown as AnalysisJsonReport), reportType: REPORT_TYPE };
}

/** The entry to import: a withheld path becomes the placeholder, in the file info too. */
export function reportEntryForImport(report: AnalysisJsonReport): AnalysisHistoryEntry {
  const { entry } = report;
  const path = entry.path ?? withheldReportPath(entry);
  return { ...entry, path, fileInfo: entry.fileInfo ? { ...entry.fileInfo, path } : null };
}
