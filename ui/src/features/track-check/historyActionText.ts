import { AnalysisJsonReportValidationError } from "../reports/analysisJsonReport";
import { describeCommandError, errorText } from "../../i18n/commandError";
import { translate } from "../../i18n/translate";

/** What a failed JSON import shows: version problems, other report problems, anything else. */
export function importFailureText(language: string, error: unknown): string {
  if (error instanceof AnalysisJsonReportValidationError) {
    return translate(language, error.code === "unsupportedVersion" ? "report.unsupportedJsonVersion" : "report.invalidJson");
  }
  const text = errorText(error).toLowerCase();
  if (text.includes("json report schema version")) {
    return translate(language, "report.unsupportedJsonVersion");
  }
  if (text.includes("json report")) {
    return translate(language, "report.invalidJson");
  }
  return describeCommandError(language, error);
}
