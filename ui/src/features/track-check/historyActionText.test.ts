import { describe, expect, it } from "vitest";
import { CommandFailure } from "../../i18n/commandError";
import { AnalysisJsonReportValidationError } from "../reports/analysisJsonReport";
import { importFailureText } from "./historyActionText";

const INVALID = "This file is not a valid Quenbar report";
const UNSUPPORTED = "This report version is not supported by the installed Quenbar version";

describe("importFailureText", () => {
  it.each([
    ["the check's version error", new AnalysisJsonReportValidationError("x", "unsupportedVersion"), UNSUPPORTED],
    ["any other check error", new AnalysisJsonReportValidationError("The JSON report type is invalid."), INVALID],
    ["the core's version text", new Error("JSON report schema version is unsupported."), UNSUPPORTED],
    ["the core's other report texts", new Error("JSON report type is invalid."), INVALID],
    ["the core's import refusal", new Error("Imported JSON report entry is invalid."), INVALID],
    ["anything else, mapped", new Error("Could not read JSON report: Permission denied"), INVALID],
    ["a storage failure", new CommandFailure("Storage I/O error: disk full", "storage-io"), "Could not read or save local app data."],
  ])("%s", (_label, error, text) => {
    expect(importFailureText("en", error)).toBe(text);
  });
});
