// The form under a standalone result that stores it in an existing or a new track project.
import { useEffect, useRef, type FormEvent } from "react";
import { Button, InlineStatus } from "../../components/UiKit";
import { ProjectOptions } from "../projects/ProjectOptions";
import type { TrackProject } from "../../records/projects";
import { useT } from "../../i18n/LanguageContext";

/** The project name limit the core enforces. */
export const PROJECT_NAME_MAX_LENGTH = 80;

export type SaveTargetKind = "existing" | "new";

export interface SavePanelTexts {
  title: string;
  body: string;
  action: string;
  error: string;
}

export interface StartSavePanelProps {
  texts: SavePanelTexts;
  projects: readonly TrackProject[];
  target: SaveTargetKind;
  chosenProjectId: string | null;
  newProjectName: string;
  saving: boolean;
  saveError: boolean;
  onTargetChange: (target: SaveTargetKind) => void;
  onChosenProjectChange: (projectId: string) => void;
  onNewProjectNameChange: (name: string) => void;
  onSubmit: () => void;
  onCancel: () => void;
}

/** Whether the form may be sent as it stands. */
export function canSubmitSave(
  saving: boolean,
  target: SaveTargetKind,
  chosenProjectId: string | null,
  newProjectName: string,
): boolean {
  if (saving) return false;
  return target === "existing" ? chosenProjectId !== null : newProjectName.trim() !== "";
}

export function StartSavePanel({
  texts,
  projects,
  target,
  chosenProjectId,
  newProjectName,
  saving,
  saveError,
  onTargetChange,
  onChosenProjectChange,
  onNewProjectNameChange,
  onSubmit,
  onCancel,
}: StartSavePanelProps) {
  const t = useT();
  const form = useRef<HTMLFormElement>(null);
  const nameField = useRef<HTMLInputElement>(null);
  // The panel opens under a long result: bring it into view, or the press seems to do nothing.
  useEffect(() => {
    form.current?.scrollIntoView?.({ block: "nearest" });
  }, []);
  useEffect(() => {
    if (target === "new") nameField.current?.focus();
  }, [target]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };

  return (
    <form ref={form} className="start-save-panel" aria-label={texts.title} onSubmit={submit}>
      <h3>{texts.title}</h3>
      <p>{texts.body}</p>
      <fieldset className="start-save-target">
        <legend>{t("home.saveTarget")}</legend>
        <label className="start-save-option">
          <input
            type="radio"
            name="start-save-target"
            checked={target === "existing"}
            disabled={projects.length === 0 || saving}
            onChange={() => onTargetChange("existing")}
          />
          {t("home.saveExisting")}
        </label>
        {target === "existing" ? (
          <label className="start-save-field">
            <span>{t("home.projectLabel")}</span>
            <select
              value={chosenProjectId ?? ""}
              disabled={saving}
              onChange={(event) => onChosenProjectChange(event.target.value)}
            >
              <ProjectOptions projects={projects} />
            </select>
          </label>
        ) : null}
        <label className="start-save-option">
          <input
            type="radio"
            name="start-save-target"
            checked={target === "new"}
            disabled={saving}
            onChange={() => onTargetChange("new")}
          />
          {t("home.saveNew")}
        </label>
        {target === "new" ? (
          <label className="start-save-field">
            <span>{t("home.newProjectLabel")}</span>
            <input
              ref={nameField}
              type="text"
              value={newProjectName}
              maxLength={PROJECT_NAME_MAX_LENGTH}
              placeholder={t("home.newProjectPlaceholder")}
              disabled={saving}
              onChange={(event) => onNewProjectNameChange(event.target.value)}
            />
          </label>
        ) : null}
      </fieldset>
      {saveError ? (
        <InlineStatus tone="danger" role="alert">
          {texts.error}
        </InlineStatus>
      ) : null}
      <div className="start-save-buttons">
        <Button
          type="submit"
          variant="primary"
          disabled={!canSubmitSave(saving, target, chosenProjectId, newProjectName)}
        >
          {saving ? t("home.saving") : texts.action}
        </Button>
        <Button type="button" variant="ghost" onClick={onCancel}>
          {t("home.cancel")}
        </Button>
      </div>
    </form>
  );
}
