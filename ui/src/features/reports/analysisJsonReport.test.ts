import { describe, expect, it } from "vitest";
import cleanEntry from "../history/fixtures/entry-clean-streaming.json";
import clippedEntry from "../history/fixtures/entry-clipped-club.json";
import mono32kEntry from "../history/fixtures/entry-mono32k-cdMaster.json";
import mp3Entry from "../history/fixtures/entry-mp3-soundCloud.json";
import silenceEntry from "../history/fixtures/entry-silence-archiveMaster.json";
import type { AnalysisHistoryEntry } from "../../records/history";
import {
  AnalysisJsonReportValidationError,
  analysisJsonReportText,
  buildAnalysisJsonReport,
  parseAnalysisJsonReport,
  reportEntryForImport,
} from "./analysisJsonReport";

type Json = Record<string, any>; // eslint-disable-line @typescript-eslint/no-explicit-any

const stored = (file: { entry: unknown }) => file.entry as AnalysisHistoryEntry;
const clean = stored(cleanEntry);

/** A valid report with a tempo estimate, so every musical step has something to check. */
function report(includeLocalPath = false): Json {
  const built = JSON.parse(analysisJsonReportText(clean, { includeLocalPath, exportedAtMs: 1_800_000_000_000 }));
  built.entry.analysis.musicalAnalysis.bpm = { value: 120, confidence: 0.8, alternatives: [60, 240] };
  return built;
}

const musical = (r: Json) => r.entry.analysis.musicalAnalysis;

function failure(text: string): AnalysisJsonReportValidationError {
  try {
    parseAnalysisJsonReport(text);
  } catch (error) {
    if (error instanceof AnalysisJsonReportValidationError) {
      return error;
    }
    throw error;
  }
  throw new Error("the report was accepted");
}

const withChange = (change: (r: Json) => void) => {
  const r = report();
  change(r);
  return JSON.stringify(r);
};

describe("parseAnalysisJsonReport", () => {
  it("accepts the reports the interface writes, with and without the path", () => {
    for (const entry of [cleanEntry, clippedEntry, mono32kEntry, mp3Entry, silenceEntry].map(stored)) {
      for (const includeLocalPath of [false, true]) {
        const parsed = parseAnalysisJsonReport(analysisJsonReportText(entry, { includeLocalPath }));
        expect(parsed.entry.path).toBe(includeLocalPath ? entry.path : null);
        expect(parsed.entry.analysis).toEqual(entry.analysis);
      }
    }
  });

  // The checks in their order: each case breaks one thing that only its own step tests.
  it.each<[string, string, string, "invalid" | "unsupportedVersion"]>([
    ["1 blank", " \n ", "The JSON report is empty or too large.", "invalid"],
    ["1 too long", " ".repeat(2_097_152) + "{}", "The JSON report is empty or too large.", "invalid"],
    ["2 not JSON", "{ reportType: 1 }", "The JSON report is not valid JSON.", "invalid"],
    ["3 root", "[]", "The JSON report root must be an object.", "invalid"],
    ["4 version 2", withChange((r) => (r.reportSchemaVersion = 2)), "The JSON report schema version is not supported.", "unsupportedVersion"],
    ["4 version before type", withChange((r) => { r.reportSchemaVersion = "1"; r.reportType = "x"; }), "The JSON report schema version is not supported.", "unsupportedVersion"],
    ["5 type", withChange((r) => (r.reportType = "Quenbar.analysis-report")), "The JSON report type is invalid.", "invalid"],
    ["6 exported time", withChange((r) => (r.exportedAtMs = -1)), "The JSON report metadata is invalid.", "invalid"],
    ["6 privacy", withChange((r) => (r.privacy = [])), "The JSON report metadata is invalid.", "invalid"],
    ["7 privacy flag", withChange((r) => (r.privacy.localPathIncluded = "no")), "The JSON report privacy metadata is invalid.", "invalid"],
    ["8 entry", withChange((r) => (r.entry = null)), "The JSON report entry is missing.", "invalid"],
    ["9 target", withChange((r) => (r.entry.targetId = "radio")), "The JSON report entry metadata is invalid.", "invalid"],
    ["9 score", withChange((r) => (r.entry.score = 10.5)), "The JSON report entry metadata is invalid.", "invalid"],
    ["10 path while withheld", withChange((r) => (r.entry.path = "/music/a.wav")), "The JSON report local path does not match its privacy setting.", "invalid"],
    ["11 analysis", withChange((r) => delete r.entry.analysis), "The JSON report analysis is missing.", "invalid"],
    ["12 analysis values", withChange((r) => (r.entry.analysis.sampleRate = 0)), "The JSON report analysis values are invalid.", "invalid"],
    ["13 overview length", withChange((r) => (r.entry.analysis.overview = Array(181).fill(r.entry.analysis.overview[0]))), "The JSON report audio overview is invalid.", "invalid"],
    ["13 overview point", withChange((r) => (r.entry.analysis.overview[3].endSeconds = 99)), "The JSON report audio overview point is invalid.", "invalid"],
    ["14 markers", withChange((r) => (r.entry.analysis.issueMarkers = {})), "The JSON report issue markers are invalid.", "invalid"],
    ["14 marker", withChange((r) => (r.entry.analysis.issueMarkers[0].kind = "hiss")), "The JSON report issue marker is invalid.", "invalid"],
    ["15 musical", withChange((r) => (musical(r).analyzedSeconds = 30)), "The JSON report musical analysis is invalid.", "invalid"],
    ["16 bpm", withChange((r) => (musical(r).bpm.alternatives = [60, 120, 240])), "The JSON report BPM estimate is invalid.", "invalid"],
    ["17 key", withChange((r) => (musical(r).key.alternative = { tonic: "h", mode: "minor" })), "The JSON report key estimate is invalid.", "invalid"],
    ["18 loop", withChange((r) => (musical(r).loopInspector.boundaryThreshold = 0)), "The JSON report loop inspection is invalid.", "invalid"],
    ["19 energy", withChange((r) => (musical(r).energyProfile.peakSegmentIndex = 12)), "The JSON report energy profile is invalid.", "invalid"],
    ["19 energy segment", withChange((r) => (musical(r).energyProfile.segments[0].rmsDbfs = 1)), "The JSON report energy profile segment is invalid.", "invalid"],
    ["20 transients", withChange((r) => (musical(r).transientProfile.segments = [])), "The JSON report transient profile is invalid.", "invalid"],
    ["20 transient segment", withChange((r) => (musical(r).transientProfile.segments[0].relativeDensity = 2)), "The JSON report transient profile segment is invalid.", "invalid"],
    ["20 transient total", withChange((r) => (musical(r).transientProfile.totalEvents += 1)), "The JSON report transient profile total is invalid.", "invalid"],
    ["21 file info", withChange((r) => (r.entry.fileInfo = "x")), "The JSON report file metadata is invalid.", "invalid"],
    ["21 file info path privacy", withChange((r) => (r.entry.fileInfo.path = "/music/a.wav")), "The JSON report local path does not match its privacy setting.", "invalid"],
    ["21 file info values", withChange((r) => (r.entry.fileInfo.channels = 0)), "The JSON report file metadata values are invalid.", "invalid"],
    ["22 rules", withChange((r) => (r.entry.triggeredRules = null)), "The JSON report rules are invalid.", "invalid"],
    ["22 rule key", withChange((r) => (r.entry.triggeredRules[0].messageKey = "assessment.positive.nope")), "The JSON report contains an invalid assessment rule.", "invalid"],
    ["23 recommendation", withChange((r) => (r.entry.primaryRecommendationKey = "app.selected")), "The JSON report recommendation key is invalid.", "invalid"],
    ["24 export check", withChange((r) => (r.entry.exportCheck.status = "fail")), "The JSON report Export Checker result is invalid.", "invalid"],
    ["24 finding", withChange((r) => (r.entry.exportCheck.findings[0].replacements = { format: 7 })), "The JSON report contains an invalid Export Checker finding.", "invalid"],
  ])("step %s", (_step, text, message, code) => {
    const error = failure(text);
    expect([error.name, error.message, error.code]).toEqual(["AnalysisJsonReportValidationError", message, code]);
  });

  it("refuses a report whose file info path differs from the entry's", () => {
    const r = report(true);
    r.entry.fileInfo.path = "/elsewhere.wav";
    expect(failure(JSON.stringify(r)).message).toBe("The JSON report paths do not match.");
  });

  it.each([
    ["fileInfo", (r: Json) => delete r.entry.fileInfo],
    ["primaryRecommendationKey", (r: Json) => delete r.entry.primaryRecommendationKey],
    ["exportCheck", (r: Json) => delete r.entry.exportCheck],
    ["bpm", (r: Json) => delete musical(r).bpm],
  ])("refuses a report without %s", (_member, change) => {
    expect(() => parseAnalysisJsonReport(withChange(change))).toThrow(AnalysisJsonReportValidationError);
  });

  it("accepts absent optional lists and profiles, numbers beyond float range are refused", () => {
    const text = withChange((r) => {
      delete r.entry.analysis.overview;
      delete r.entry.analysis.issueMarkers;
      delete musical(r).energyProfile;
      musical(r).transientProfile = null;
    });
    expect(parseAnalysisJsonReport(text).entry.analysis.overview).toBeUndefined();
    const huge = JSON.stringify(report()).replace('"exportedAtMs":1800000000000', '"exportedAtMs":1e400');
    expect(failure(huge).message).toBe("The JSON report metadata is invalid.");
  });

  // The limits an imported file keeps beyond the stored record's shape, on both sides of each edge.
  it.each<[string, (r: Json) => void, string | null]>([
    ["members a newer file adds", (r) => { r.note = 1; r.entry.analysis.musicalAnalysis.key.extra = true; r.entry.fileInfo.tag = "x"; }, null],
    ["a blank codec and rule texts", (r) => { r.entry.fileInfo.codec = ""; r.entry.triggeredRules[0].expected = " "; }, null],
    ["tempo at both ends", (r) => (musical(r).bpm = { value: 40, confidence: 1, alternatives: [240] }), null],
    ["a marker ending within the rounding slack", (r) => (r.entry.analysis.issueMarkers[0].endSeconds = r.entry.analysis.durationSeconds + 0.01), null],
    ["a marker ending past it", (r) => (r.entry.analysis.issueMarkers[0].endSeconds = r.entry.analysis.durationSeconds + 0.02), "The JSON report issue marker is invalid."],
    ["a blank file name", (r) => (r.entry.fileName = "  "), "The JSON report entry metadata is invalid."],
    ["an id of 513 characters", (r) => (r.entry.id = "x".repeat(513)), "The JSON report entry metadata is invalid."],
    ["a stored format outside the audio formats", (r) => (r.entry.format = "ogg"), "The JSON report entry metadata is invalid."],
    ["a fraction of a beat", (r) => (musical(r).loopInspector.nearestBeats = 1.5), "The JSON report loop inspection is invalid."],
    ["a tempo below 40", (r) => (musical(r).bpm.value = 39.9), "The JSON report BPM estimate is invalid."],
    ["a rule value that is an object", (r) => (r.entry.triggeredRules[0].actualValue = { lufs: -14 }), "The JSON report contains an invalid assessment rule."],
    ["a replacement name of 257 characters", (r) => (r.entry.exportCheck.findings[0].replacements = { ["n".repeat(257)]: "x" }), "The JSON report contains an invalid Export Checker finding."],
  ])("%s", (_case, change, message) => {
    const text = withChange(change);
    if (message === null) {
      expect(parseAnalysisJsonReport(text).reportType).toBe("quenbar.analysis-report");
    } else {
      expect(failure(text).message).toBe(message);
    }
  });

  it("reads the older report type as the current one", () => {
    const parsed = parseAnalysisJsonReport(withChange((r) => (r.reportType = "corvelanthis.analysis-report")));
    expect(parsed.reportType).toBe("quenbar.analysis-report");
  });
});

describe("buildAnalysisJsonReport and reportEntryForImport", () => {
  it("withholds both paths by default and writes the envelope in its order", () => {
    const built = buildAnalysisJsonReport(clean, { exportedAtMs: 5 });
    expect(Object.keys(built)).toEqual(["reportType", "reportSchemaVersion", "exportedAtMs", "privacy", "entry"]);
    expect([built.entry.path, built.entry.fileInfo?.path, built.privacy.localPathIncluded]).toEqual([null, null, false]);
    expect(JSON.stringify(built)).not.toContain(clean.path);
    const text = analysisJsonReportText(clean, { exportedAtMs: 5 });
    expect(text.endsWith("}\n")).toBe(true);
    expect(text).toContain('\n  "reportSchemaVersion": 1,');
  });

  it("gives an entry imported without its path the placeholder, in its file info too", () => {
    const entry = { ...clean, fileName: "a b.wav", fileInfo: { ...clean.fileInfo!, fileName: "a b.wav" } };
    const imported = reportEntryForImport(parseAnalysisJsonReport(analysisJsonReportText(entry)));
    expect([imported.path, imported.fileInfo?.path]).toEqual(["quenbar-report://a%20b.wav", "quenbar-report://a%20b.wav"]);
    const kept = reportEntryForImport(parseAnalysisJsonReport(analysisJsonReportText(clean, { includeLocalPath: true })));
    expect(kept).toEqual(clean);
  });

  it("carries an entry without file information as such", () => {
    const imported = reportEntryForImport(parseAnalysisJsonReport(analysisJsonReportText({ ...clean, fileInfo: null })));
    expect(imported.fileInfo).toBeNull();
  });
});
