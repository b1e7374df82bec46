// Saving the project reports through the native save dialog and the core's report commands.
import { invoke, isDesktopShell } from "../../platform/bridge";
import { saveFileDialog, withExtension } from "../../platform/fileDialogs";
import { translate, type CatalogKey } from "../../i18n/translate";
import { buildProjectHtmlReport } from "./projectHtmlReport";
import { projectReportFileStem } from "./projectReportContent";
import type { TrackProject } from "../../records/projects";
// The PDF's font (Noto Sans, Latin and Cyrillic in one TrueType file) and its licence travel
// with the interface's own files and are fetched from there, same origin.
import PDF_FONT_LICENSE_URL from "../../assets/pdf-font/OFL.txt?url";
import PDF_FONT_URL from "../../assets/pdf-font/NotoSans-Regular.ttf?url";

const TITLES = { html: "projects.saveHtmlTitle", pdf: "projects.savePdfTitle" } as const satisfies Record<
  string,
  CatalogKey
>;

async function chooseReportPath(kind: "html" | "pdf", project: TrackProject, language: string) {
  const path = await saveFileDialog({
    title: translate(language, TITLES[kind]),
    defaultPath: `${projectReportFileStem(project.name)}-quenbar-project.${kind}`,
    filters: [{ name: kind.toUpperCase(), extensions: [kind] }],
  });
  return path;
}

/** The saved path, or null when the dialog was cancelled. */
export async function exportProjectHtml(project: TrackProject, language: string): Promise<string | null> {
  if (!isDesktopShell()) {
    throw new Error("Project report export requires the desktop application.");
  }
  const path = await chooseReportPath("html", project, language);
  if (!path) {
    return null;
  }
  return invoke("save_analysis_report", {
    path: withExtension(path, ".html"),
    content: buildProjectHtmlReport(project, language),
  });
}

/** The saved path, or null when the dialog was cancelled. */
export async function exportProjectPdf(project: TrackProject, language: string): Promise<string | null> {
  if (!isDesktopShell()) {
    throw new Error("Project PDF export requires the desktop application.");
  }
  const path = await chooseReportPath("pdf", project, language);
  if (!path) {
    return null;
  }
  const [font, licence] = await Promise.all([fetch(PDF_FONT_URL), fetch(PDF_FONT_LICENSE_URL)]);
  if (!font.ok || !licence.ok) {
    throw new Error("Could not load the bundled PDF font assets.");
  }
  const fontBytes = new Uint8Array(await font.arrayBuffer());
  const { buildProjectPdf } = await import("./projectPdfReport");
  const bytes = await buildProjectPdf(project, language, fontBytes);
  return invoke("save_pdf_report", { path: withExtension(path, ".pdf"), bytes: Array.from(bytes) });
}
