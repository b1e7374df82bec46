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

const KINDS = {
  html: { title: "projects.saveHtmlTitle", outsideDesktop: "Project report export requires the desktop application." },
  pdf: { title: "projects.savePdfTitle", outsideDesktop: "Project PDF export requires the desktop application." },
} as const satisfies Record<string, { title: CatalogKey; outsideDesktop: string }>;

/** The chosen path with the extension; null when the dialog was cancelled. */
async function chooseReportPath(kind: "html" | "pdf", project: TrackProject, language: string) {
  if (!isDesktopShell()) {
    throw new Error(KINDS[kind].outsideDesktop);
  }
  const path = await saveFileDialog({
    title: translate(language, KINDS[kind].title),
    defaultPath: `${projectReportFileStem(project.name)}-quenbar-project.${kind}`,
    filters: [{ name: kind.toUpperCase(), extensions: [kind] }],
  });
  return path ? withExtension(path, `.${kind}`) : null;
}

/** The saved path, or null when the dialog was cancelled. */
export async function exportProjectHtml(project: TrackProject, language: string): Promise<string | null> {
  const path = await chooseReportPath("html", project, language);
  return path === null
    ? null
    : invoke("save_analysis_report", { path, content: buildProjectHtmlReport(project, language) });
}

/** The saved path, or null when the dialog was cancelled. */
export async function exportProjectPdf(project: TrackProject, language: string): Promise<string | null> {
  const path = await chooseReportPath("pdf", project, language);
  if (path === null) {
    return null;
  }
  const [font, licence] = await Promise.all([fetch(PDF_FONT_URL), fetch(PDF_FONT_LICENSE_URL)]);
  if (!font.ok || !licence.ok) {
    throw new Error("Could not load the bundled PDF font assets.");
  }
  const fontBytes = new Uint8Array(await font.arrayBuffer());
  const { buildProjectPdf } = await import("./projectPdfReport");
  const bytes = await buildProjectPdf(project, language, fontBytes);
  return invoke("save_pdf_report", { path, bytes: Array.from(bytes) });
}
