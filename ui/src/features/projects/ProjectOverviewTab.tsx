// The Overview tab: name and notes of the project, and its pinned reference track.
import { useEffect, useRef, useState } from "react";
import { Button } from "../../components/UiKit";
import { openAudioFileDialog } from "../../platform/fileDialogs";
import { inspectAudioFile } from "../audio/audioClient";
import type { ReferenceEntry } from "../references/referencesClient";
import { formatProjectDate } from "./projectFormat";
import { projectNotesSaver } from "./projectNotesSaver";
import { ProjectsClient, fileNameOfPath } from "./projectsClient";
import type { TrackProject } from "../../records/projects";
import { RevealButton } from "./RevealButton";
import { CANCELLED, isKnownMissing, type ProjectActions } from "./projectActions";
import { useLanguage, useT } from "../../i18n/LanguageContext";

export interface ProjectOverviewTabProps {
  project: TrackProject;
  references: readonly ReferenceEntry[];
  actions: ProjectActions;
}

const NAME_MAX = 80;
const NOTES_MAX = 10000;

/**
 * Whether the stored notes already hold what was last sent. The core trims what it stores, so a
 * trailing space the user just typed must not count as a difference (resetting would eat it).
 */
export function notesMatchSent(stored: string, sent: string | null): boolean {
  return sent !== null && (stored === sent || stored === sent.trim());
}

export function ProjectOverviewTab({ project, references, actions }: ProjectOverviewTabProps) {
  const language = useLanguage();
  const { busy, availability } = actions;
  const t = useT();
  const [name, setName] = useState(project.name);
  const [notes, setNotes] = useState(project.notes);
  const [notesSaving, setNotesSaving] = useState(() => projectNotesSaver.isBusy(project.id));
  const lastSent = useRef<string | null>(null);

  useEffect(() => setName(project.name), [project.name]);
  useEffect(() => {
    // Typing wins while a save waits or runs; afterwards only a real difference resets the field.
    if (projectNotesSaver.isBusy(project.id) || notesMatchSent(project.notes, lastSent.current)) {
      return;
    }
    setNotes(project.notes);
  }, [project.id, project.notes]);

  const editNotes = (text: string) => {
    setNotes(text);
    setNotesSaving(true);
    lastSent.current = text;
    projectNotesSaver.schedule(project.id, text, {
      onSaved: (answer) => {
        setNotesSaving(false);
        actions.replaceProjects(answer);
      },
      onError: (error) => {
        setNotesSaving(false);
        actions.showError(error);
      },
    });
  };

  const referencePath = project.referencePath;
  const referenceMissing = isKnownMissing(availability, referencePath);

  const chooseReference = async () => {
    await actions.runBusy(
      async () => {
        const path = await openAudioFileDialog();
        if (path === null) {
          throw CANCELLED;
        }
        await inspectAudioFile(path);
        return ProjectsClient.setReferencePath(project.id, path);
      },
      { successKey: "projects.referenceSaved", statusKey: "projects.referenceSaved", failureKey: "projects.referenceFailed" },
    );
  };

  return (
    <div className="project-overview">
      <section className="project-details-editor">
        <label>
          <span>{t("projects.name")}</span>
          <input type="text" value={name} maxLength={NAME_MAX} onChange={(event) => setName(event.target.value)} />
        </label>
        <Button
          variant="secondary"
          disabled={busy || name.trim() === "" || name === project.name}
          onClick={() =>
            void actions.runBusy(() => ProjectsClient.rename(project.id, name), { successKey: "projects.renamed" })
          }
        >
          {t("projects.rename")}
        </Button>
        <label className="project-notes-editor">
          <span className="project-notes-label">
            {t("projects.projectNotes")}
            {notesSaving ? (
              <small>{t("projects.notesSaving")}</small>
            ) : project.notes !== "" ? (
              <small>{t("projects.notesSavedAt", { date: formatProjectDate(project.notesUpdatedAtMs, language) })}</small>
            ) : null}
          </span>
          <textarea
            rows={4}
            maxLength={NOTES_MAX}
            value={notes}
            placeholder={t("projects.projectNotesPlaceholder")}
            onChange={(event) => editNotes(event.target.value)}
            onBlur={() => void projectNotesSaver.flush()}
          />
        </label>
      </section>
      <section className="project-reference-row">
        <div>
          <small>{t("projects.reference")}</small>
          <strong>{referencePath ? fileNameOfPath(referencePath) : t("projects.noReference")}</strong>
          {referencePath ? <span title={referencePath}>{referencePath}</span> : null}
          {referenceMissing ? (
            <p className="project-warning" role="alert">
              {t("projects.referenceMissing")}
            </p>
          ) : null}
        </div>
        <div className="project-reference-actions">
          {references.length > 0 ? (
            <label>
              <span>{t("projects.referenceLibrary")}</span>
              <select
                value={project.referenceId ?? ""}
                disabled={busy}
                onChange={(event) => {
                  const id = event.target.value === "" ? null : event.target.value;
                  void actions.runBusy(() => ProjectsClient.setLibraryReference(project.id, id), {
                    successKey: id === null ? "projects.referenceCleared" : "projects.referenceSaved",
                  });
                }}
              >
                <option value="">{t("projects.referenceLibraryNone")}</option>
                {references.map((entry) => (
                  <option key={entry.id} value={entry.id}>
                    {entry.artist.trim() !== "" ? `${entry.title} · ${entry.artist}` : entry.title}
                  </option>
                ))}
              </select>
            </label>
          ) : null}
          <Button variant="secondary" disabled={busy} onClick={() => void chooseReference()}>
            {t(
              !referencePath
                ? "projects.chooseReference"
                : referenceMissing
                  ? "projects.findFile"
                  : "projects.replaceReference",
            )}
          </Button>
          {referencePath ? (
            <>
              <RevealButton path={referencePath} disabled={busy || referenceMissing} actions={actions} />
              <Button
                variant="ghost"
                disabled={busy}
                onClick={() =>
                  void actions.runBusy(() => ProjectsClient.setReferencePath(project.id, null), {
                    successKey: "projects.referenceCleared",
                  })
                }
              >
                {t("projects.clearReference")}
              </Button>
            </>
          ) : null}
        </div>
      </section>
    </div>
  );
}
