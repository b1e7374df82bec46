// What both project reports share: the file-name stem and the change from the first version to
// the latest one.
import { formattingLocale } from "../../i18n/locale";
import { compareVersions, type VersionDelta } from "../assessment/resultComparisons";
import type { TrackProject, TrackProjectVersion } from "../../records/projects";

/** Letters (Latin and Cyrillic), digits, "_" and "-" stay; every other run becomes one "-". */
export function projectReportFileStem(name: string): string {
  const stem = name.replace(/[^A-Za-z0-9а-яА-ЯёЁ_-]+/g, "-").replace(/^-+|-+$/g, "");
  return stem === "" ? "project" : stem;
}

export interface ProjectChange {
  oldest: TrackProjectVersion;
  newest: TrackProjectVersion;
  rows: VersionDelta[];
}

/** Versions are stored newest first; with fewer than two there is no change to show. */
export function projectChange(project: TrackProject): ProjectChange | null {
  const newest = project.versions[0];
  const oldest = project.versions[project.versions.length - 1];
  if (!newest || !oldest || newest === oldest) {
    return null;
  }
  return { oldest, newest, rows: compareVersions(newest.historyEntry, oldest.historyEntry) };
}

/** The locale's default date-and-time text. */
export function reportDateTime(ms: number, language: string): string {
  return new Date(ms).toLocaleString(formattingLocale(language));
}
