// Saving and reading report files through the native dialogs and the core's report commands.
import type { AnalysisHistoryEntry } from "../../records/history";
import { invoke, isDesktopShell } from "../../platform/bridge";
import { openFileDialog, saveFileDialog, withExtension } from "../../platform/fileDialogs";
import { analysisJsonReportText } from "./analysisJsonReport";
import { renderAnalysisHtmlReport } from "./analysisHtmlReport";
import { defaultReportFileName } from "./reportFileName";
import { translate, type CatalogKey } from "../../i18n/translate";

export interface ReportExportOptions {
  includeLocalPath?: boolean;
}

const DIALOG_TITLES = {
  html: "report.saveHtmlTitle",
  json: "report.saveJsonTitle",
  import: "report.importJsonTitle",
} as const satisfies Record<string, CatalogKey>;

const dialogTitle = (kind: keyof typeof DIALOG_TITLES, language: string) => translate(language, DIALOG_TITLES[kind]);

const OUTSIDE_DESKTOP = {
  html: "Report export requires the desktop application.",
  json: "JSON report export requires the desktop application.",
} as const;

/** The chosen path with the extension; null when the user cancelled. */
async function chooseReportPath(
  kind: "html" | "json",
  entry: AnalysisHistoryEntry,
  language: string,
): Promise<string | null> {
  if (!isDesktopShell()) {
    throw new Error(OUTSIDE_DESKTOP[kind]);
  }
  const path = await saveFileDialog({
    title: dialogTitle(kind, language),
    defaultPath: defaultReportFileName(entry.fileName, kind),
    filters: [{ name: kind.toUpperCase(), extensions: [kind] }],
  });
  return path ? withExtension(path, `.${kind}`) : null;
}

/** Saves the HTML report; answers the path written, or null when the dialog was cancelled. */
export async function exportAnalysisHtmlReport(
  entry: AnalysisHistoryEntry,
  language: string,
  previous: AnalysisHistoryEntry | null,
  options: ReportExportOptions = {},
): Promise<string | null> {
  const path = await chooseReportPath("html", entry, language);
  return path === null
    ? null
    : invoke("save_analysis_report", { path, content: renderAnalysisHtmlReport(entry, language, previous, options) });
}

export async function exportAnalysisJsonReport(
  entry: AnalysisHistoryEntry,
  language: string,
  options: ReportExportOptions = {},
): Promise<string | null> {
  const path = await chooseReportPath("json", entry, language);
  return path === null
    ? null
    : invoke("save_analysis_json_report", { path, content: analysisJsonReportText(entry, options) });
}

/** One report file chosen and read; null when the dialog was cancelled. */
export async function pickAnalysisJsonReport(language: string): Promise<{ path: string; content: string } | null> {
  if (!isDesktopShell()) {
    throw new Error("JSON report import requires the desktop application.");
  }
  const path = await openFileDialog({
    title: dialogTitle("import", language),
    multiple: false,
    directory: false,
    canCreateDirectories: false,
    fileAccessMode: "scoped",
    filters: [{ name: "JSON", extensions: ["json"] }],
  });
  if (typeof path !== "string") {
    return null;
  }
  return { path, content: await invoke("read_analysis_json_report", { path }) };
}
