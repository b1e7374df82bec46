// The Versions tab: add the current check, compare two versions, export the reports, and edit,
// relink, open or delete each saved version.
import { RevealButton } from "./RevealButton";
import { useEffect, useState } from "react";
import { Button } from "../../components/UiKit";
import { confirmDialog } from "../../platform/bridge";
import { openAudioFileDialog } from "../../platform/fileDialogs";
import { comparisonTextKey, scoreTrend } from "../assessment/resultComparisons";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { formatNumber } from "../../i18n/format";
import { inspectAudioFile } from "../audio/audioClient";
import type { AnalysisHistoryEntry } from "../../records/history";
import type { CompareMode } from "../../sections/sectionTypes";
import { ComparisonCells } from "../assessment/ComparisonCells";
import { CANCELLED, isKnownMissing, type ProjectActions } from "./projectActions";
import { formatProjectDate, projectTargetLabel } from "./projectFormat";
import { exportProjectHtml, exportProjectPdf } from "./projectReportExport";
import { ProjectsClient, pickComparisonVersions } from "./projectsClient";
import type { TrackProject, TrackProjectVersion } from "../../records/projects";

export interface ProjectVersionsTabProps {
  project: TrackProject;
  currentEntry: AnalysisHistoryEntry | null;
  actions: ProjectActions;
  onOpenInCompare: (trackPath: string, referencePath: string | null, mode: CompareMode) => void;
}

const LABEL_MAX = 100;

export function ProjectVersionsTab({ project, currentEntry, actions, onOpenInCompare }: ProjectVersionsTabProps) {
  const language = useLanguage();
  const { busy, availability } = actions;
  const t = useT();
  const [label, setLabel] = useState("");
  const [notes, setNotes] = useState("");
  const [fromId, setFromId] = useState("");
  const [toId, setToId] = useState("");
  const [exporting, setExporting] = useState<"pdf" | "html" | null>(null);
  const versionCount = project.versions.length;

  useEffect(() => {
    setLabel(currentEntry ? t("projects.defaultVersionLabel", { number: versionCount + 1 }) : "");
    setNotes("");
  }, [project.id, versionCount, currentEntry, language]);

  // Empty ids mean "the default pair", which follows the version list as versions come and go;
  // only a pick from the menus pins a side.
  useEffect(() => {
    setFromId("");
    setToId("");
  }, [project.id]);

  const alreadyAdded =
    currentEntry !== null && project.versions.some((version) => version.historyEntry.id === currentEntry.id);

  const addVersion = async () => {
    if (!currentEntry) {
      return;
    }
    if (label.trim() === "") {
      actions.showMessage(t("projects.versionLabelRequired"), "warning");
      return;
    }
    await actions.runBusy(() => ProjectsClient.addVersion(project.id, label, notes, currentEntry), {
      successKey: "projects.versionAdded",
      statusKey: "projects.versionAdded",
      failureKey: "projects.versionAddFailed",
    });
  };

  const exportReport = async (kind: "pdf" | "html") => {
    setExporting(kind);
    try {
      const path = kind === "pdf" ? await exportProjectPdf(project, language) : await exportProjectHtml(project, language);
      if (path !== null) {
        const text = t(kind === "pdf" ? "projects.pdfSaved" : "projects.reportSaved", { path });
        actions.showMessage(text);
        actions.onStatusChange(text);
      }
    } catch (error) {
      actions.showError(error);
      actions.onStatusChange(t(kind === "pdf" ? "projects.pdfFailed" : "projects.reportFailed"));
    } finally {
      setExporting(null);
    }
  };

  const { from, to } = pickComparisonVersions(project, fromId, toId);
  const referencePath = isKnownMissing(availability, project.referencePath) ? null : project.referencePath;

  return (
    <div className="project-versions">
      {currentEntry ? (
        <section className="project-add-version">
          <h3>{t("projects.addCurrent")}</h3>
          <p>{t("projects.addCurrentHint")}</p>
          <strong>{currentEntry.fileName}</strong>
          {alreadyAdded ? (
            <p className="project-note">{t("projects.alreadyAdded")}</p>
          ) : (
            <div className="project-version-form">
              <VersionTextFields
                label={label}
                notes={notes}
                notesRows={2}
                notesPlaceholder={t("projects.notesPlaceholder")}
                onLabel={setLabel}
                onNotes={setNotes}
              />
              <Button variant="primary" disabled={busy} onClick={() => void addVersion()}>
                {t("projects.addVersion")}
              </Button>
            </div>
          )}
        </section>
      ) : null}

      {versionCount >= 2 && from && to ? (
        <ComparisonPanel
          project={project}
          from={from}
          to={to}
          actions={actions}
          onPick={(side, id) => (side === "from" ? setFromId(id) : setToId(id))}
          onListen={() => onOpenInCompare(from.historyEntry.path, to.historyEntry.path, "masters")}
        />
      ) : null}

      <section className="project-versions-section">
        <div className="project-section-heading">
          <h3>
            {t("projects.versions")} <small>{t("projects.versionCount", { count: versionCount })}</small>
          </h3>
          {versionCount > 0 ? (
            <div className="project-report-actions">
              <Button variant="secondary" disabled={exporting !== null} onClick={() => void exportReport("pdf")}>
                {exporting === "pdf" ? t("projects.exporting") : t("projects.exportPdf")}
              </Button>
              <Button variant="ghost" disabled={exporting !== null} onClick={() => void exportReport("html")}>
                {exporting === "html" ? t("projects.exporting") : t("projects.exportHtml")}
              </Button>
            </div>
          ) : null}
        </div>
        {versionCount === 0 ? (
          <p className="project-empty-note">{t("projects.noVersions")}</p>
        ) : (
          <div className="project-version-list">
            {project.versions.map((version) => (
              <VersionEntry
                key={version.id}
                project={project}
                version={version}
                actions={actions}
                onOpenInCompare={() => onOpenInCompare(version.historyEntry.path, referencePath, "reference")}
              />
            ))}
          </div>
        )}
      </section>
    </div>
  );
}

interface VersionTextFieldsProps {
  label: string;
  notes: string;
  notesRows: number;
  notesPlaceholder?: string;
  onLabel: (label: string) => void;
  onNotes: (notes: string) => void;
}

/** A version's label and notes, as the add form and each saved version edit them. */
function VersionTextFields({ label, notes, notesRows, notesPlaceholder, onLabel, onNotes }: VersionTextFieldsProps) {
  const t = useT();
  return (
    <>
      <label>
        <span>{t("projects.versionLabel")}</span>
        <input type="text" value={label} maxLength={LABEL_MAX} onChange={(event) => onLabel(event.target.value)} />
      </label>
      <label>
        <span>{t("projects.notes")}</span>
        <textarea
          rows={notesRows}
          maxLength={2000}
          value={notes}
          placeholder={notesPlaceholder}
          onChange={(event) => onNotes(event.target.value)}
        />
      </label>
    </>
  );
}

interface ComparisonPanelProps {
  project: TrackProject;
  from: TrackProjectVersion;
  to: TrackProjectVersion;
  actions: ProjectActions;
  onPick: (side: "from" | "to", id: string) => void;
  onListen: () => void;
}

function ComparisonPanel({ project, from, to, actions, onPick, onListen }: ComparisonPanelProps) {
  const language = useLanguage();
  const { availability } = actions;
  const t = useT();
  const trend = scoreTrend(to.historyEntry, from.historyEntry);
  const same = from.id === to.id;
  const anyMissing =
    isKnownMissing(availability, from.historyEntry.path) || isKnownMissing(availability, to.historyEntry.path);
  const option = (version: TrackProjectVersion) => (
    <option key={version.id} value={version.id}>
      {version.label} · {projectTargetLabel(language, version.historyEntry.targetId)}
    </option>
  );
  return (
    <section className="project-comparison" data-trend={trend}>
      <div className="project-section-heading">
        <div>
          <h3>{t("projects.compare")}</h3>
          <p>{t("projects.compareHint")}</p>
        </div>
        <Button variant="secondary" disabled={anyMissing || same} onClick={onListen}>
          {t("projects.listenMasters")}
        </Button>
      </div>
      <p className="project-comparison-trend">{t(comparisonTextKey(trend))}</p>
      <div className="project-comparison-menus">
        <label>
          <span>{t("projects.compareFrom")}</span>
          <select value={from.id} onChange={(event) => onPick("from", event.target.value)}>
            {project.versions.map(option)}
          </select>
        </label>
        <label>
          <span>{t("projects.compareTo")}</span>
          <select value={to.id} onChange={(event) => onPick("to", event.target.value)}>
            {project.versions.map(option)}
          </select>
        </label>
      </div>
      {same ? (
        <p className="project-note">{t("projects.sameVersion")}</p>
      ) : (
        <ComparisonCells current={to.historyEntry} previous={from.historyEntry} className="project-comparison-grid" />
      )}
      {from.historyEntry.targetId !== to.historyEntry.targetId ? (
        <p className="project-warning">{t("projects.differentTargets")}</p>
      ) : null}
    </section>
  );
}

interface VersionEntryProps {
  project: TrackProject;
  version: TrackProjectVersion;
  actions: ProjectActions;
  onOpenInCompare: () => void;
}

function VersionEntry({ project, version, actions, onOpenInCompare }: VersionEntryProps) {
  const language = useLanguage();
  const { busy, availability } = actions;
  const t = useT();
  const [label, setLabel] = useState(version.label);
  const [notes, setNotes] = useState(version.notes);
  useEffect(() => setLabel(version.label), [version.label]);
  useEffect(() => setNotes(version.notes), [version.notes]);
  const entry = version.historyEntry;
  const missing = isKnownMissing(availability, entry.path);

  const locate = () =>
    actions.runBusy(
      async () => {
        const path = await openAudioFileDialog();
        if (path === null) {
          throw CANCELLED;
        }
        const info = await inspectAudioFile(path);
        return ProjectsClient.relinkVersion(project.id, version.id, path, info.fileName, info.format);
      },
      { successKey: "projects.fileRelinked", statusKey: "projects.fileRelinked", failureKey: "projects.fileRelinkFailed" },
    );

  const remove = async () => {
    if (await confirmDialog(t("projects.versionDeleteConfirm"))) {
      await actions.runBusy(() => ProjectsClient.deleteVersion(project.id, version.id), {
        successKey: "projects.versionDeleted",
      });
    }
  };

  return (
    <details className="project-version-entry" data-missing={missing} data-version={version.id}>
      <summary>
        <span>
          <strong>{version.label}</strong>
          <small>
            {entry.fileName} · {formatProjectDate(version.addedAtMs, language)}
          </small>
          {missing ? <em className="project-file-missing">{t("projects.fileMissing")}</em> : null}
        </span>
        <span className="project-version-score">
          <small>{projectTargetLabel(language, entry.targetId)}</small>
          <strong>{formatNumber(language, entry.score, { decimals: 1 })}/10</strong>
        </span>
      </summary>
      <div className="project-version-body">
        {missing ? (
          <div className="project-source-warning" role="alert">
            <p>{t("projects.versionMissing")}</p>
            <Button variant="secondary" disabled={busy} onClick={() => void locate()}>
              {t("projects.findFile")}
            </Button>
          </div>
        ) : null}
        <VersionTextFields label={label} notes={notes} notesRows={3} onLabel={setLabel} onNotes={setNotes} />
        <div className="project-version-actions">
          <Button variant="secondary" disabled={busy || missing} onClick={onOpenInCompare}>
            {t("projects.openInCompare")}
          </Button>
          <RevealButton path={entry.path} disabled={busy || missing} actions={actions} />
          <Button
            variant="ghost"
            disabled={busy || label.trim() === ""}
            onClick={() =>
              void actions.runBusy(() => ProjectsClient.updateVersion(project.id, version.id, label, notes), {
                successKey: "projects.versionUpdated",
              })
            }
          >
            {t("projects.saveVersion")}
          </Button>
          <Button variant="ghost" disabled={busy} onClick={() => void remove()}>
            {t("projects.deleteVersion")}
          </Button>
        </div>
      </div>
    </details>
  );
}
