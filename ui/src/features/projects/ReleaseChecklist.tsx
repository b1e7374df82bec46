// The Readiness tab: preparation percentage, the automatic checks of the final version, the
// release tasks with their switches and the user's own tasks. Every change is one command.
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { formatNumber } from "../../i18n/format";
import { useEffect, useMemo, useState } from "react";
import { Button, type StatusTone } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import type { CatalogKey } from "../../i18n/translate";
import { confirmDialog } from "../../platform/bridge";
import type { ReleaseCustomItem, TrackProject } from "../../records/projects";
import {
  buildAutomaticReleaseItems,
  finalVersionOf,
  releaseManualItemCatalog,
  ReleaseReadinessClient,
  summarizeReleaseReadiness,
} from "./releaseReadiness";

export interface ReleaseChecklistProps {
  project: TrackProject;
  finalFileAvailability: boolean | null;
  disabled: boolean;
  onProjectsChange: (projects: TrackProject[]) => void;
  onMessage: (text: string, tone?: StatusTone) => void;
}

const CUSTOM_LABEL_MAX = 120;

export function ReleaseChecklist({
  project,
  finalFileAvailability,
  disabled,
  onProjectsChange,
  onMessage,
}: ReleaseChecklistProps) {
  const language = useLanguage();
  const t = useT();
  const [newTask, setNewTask] = useState("");
  const [saving, setSaving] = useState(false);
  const locked = disabled || saving;
  const readiness = project.releaseReadiness;

  const finalVersion = finalVersionOf(project);
  const automatic = useMemo(
    () => buildAutomaticReleaseItems(finalVersion?.historyEntry ?? null, finalFileAvailability),
    [finalVersion, finalFileAvailability],
  );
  const summary = summarizeReleaseReadiness(automatic, readiness.manualItems, readiness.customItems);

  const run = async (call: () => Promise<TrackProject[]>, successKey: CatalogKey): Promise<boolean> => {
    setSaving(true);
    try {
      onProjectsChange(await call());
      onMessage(t(successKey));
      return true;
    } catch (error) {
      onMessage(describeCommandError(language, error), "danger");
      return false;
    } finally {
      setSaving(false);
    }
  };

  const addTask = async () => {
    if (newTask.trim() === "") {
      return;
    }
    if (await run(() => ReleaseReadinessClient.addCustomItem(project.id, newTask), "release.customAdded")) {
      setNewTask("");
    }
  };

  const resetMarks = async () => {
    if (await confirmDialog(t("release.resetConfirm"))) {
      await run(() => ReleaseReadinessClient.reset(project.id), "release.resetDone");
    }
  };

  return (
    <details className="release-readiness">
      <summary>
        <strong>{t("release.title")}</strong>
        <small>
          {summary.checklistCompleted}/{summary.checklistTotal} · {summary.overallPercent}%
        </small>
        <span className="release-readiness-summary-bar" aria-hidden="true">
          <span style={{ width: `${summary.overallPercent}%` }} />
        </span>
      </summary>
      <div className="release-readiness-content">
        <div className="release-readiness-heading">
          <p>{t("release.hint")}</p>
          <Button variant="ghost" disabled={locked} onClick={() => void resetMarks()}>
            {t("release.reset")}
          </Button>
        </div>
        <label className="release-final-select">
          <span>{t("release.finalAnalysis")}</span>
          <select
            value={readiness.finalAnalysisId ?? ""}
            disabled={locked}
            onChange={(event) => {
              const id = event.target.value === "" ? null : event.target.value;
              void run(() => ReleaseReadinessClient.setFinalAnalysis(project.id, id), "release.finalSaved");
            }}
          >
            <option value="">{t("release.noFinalAnalysis")}</option>
            {project.versions.map((version) => (
              <option key={version.id} value={version.historyEntry.id}>
                {version.label} · {version.historyEntry.fileName}
              </option>
            ))}
          </select>
        </label>
        {finalVersion && finalFileAvailability === false ? (
          <p className="project-warning" role="alert">
            {t("release.fileMissing")}
          </p>
        ) : null}
        <dl className="release-readiness-metrics">
          <div>
            <dt>{t("release.technicalScore")}</dt>
            <dd>{finalVersion ? formatNumber(language, finalVersion.historyEntry.score, { decimals: 1 }) : "—"}</dd>
          </div>
          <div>
            <dt>{t("release.automaticCount")}</dt>
            <dd>
              {summary.automaticCompleted}/{summary.automaticTotal}
            </dd>
          </div>
          <div>
            <dt>{t("release.checklistCount")}</dt>
            <dd>
              {summary.checklistCompleted}/{summary.checklistTotal}
            </dd>
          </div>
          <div>
            <dt>{t("release.overallPercent")}</dt>
            <dd>{summary.overallPercent}%</dd>
          </div>
        </dl>
        <p className="release-formula">{t("release.formula")}</p>

        <section className="release-checklist-group" data-group="automatic">
          <h4>{t("release.automaticTitle")}</h4>
          <p>{t("release.automaticHint")}</p>
          <ul className="release-checklist-list is-automatic">
            {automatic.map((item) => (
              <li key={item.id} data-completed={item.completed} data-item={item.id}>
                <label>
                  <input type="checkbox" checked={item.completed} disabled readOnly />
                  <span>{t(item.labelKey)}</span>
                </label>
                <strong>{t(item.completed ? "release.complete" : "release.incomplete")}</strong>
              </li>
            ))}
          </ul>
        </section>

        <section className="release-checklist-group" data-group="manual">
          <h4>{t("release.manualTitle")}</h4>
          <p>{t("release.manualHint")}</p>
          <ul className="release-checklist-list">
            {releaseManualItemCatalog.map((row) => {
              const item = readiness.manualItems.find((stored) => stored.id === row.id);
              if (!item) {
                return null;
              }
              return (
                <li key={row.id} data-enabled={item.enabled} data-item={row.id}>
                  <label>
                    <input
                      type="checkbox"
                      checked={item.completed}
                      disabled={locked || !item.enabled}
                      onChange={(event) =>
                        void run(
                          () =>
                            ReleaseReadinessClient.updateManualItem(project.id, item.id, item.enabled, event.target.checked),
                          "release.saved",
                        )
                      }
                    />
                    <span>{t(row.labelKey)}</span>
                  </label>
                  <label className="release-include">
                    <input
                      type="checkbox"
                      checked={item.enabled}
                      disabled={locked}
                      onChange={(event) =>
                        void run(
                          () =>
                            ReleaseReadinessClient.updateManualItem(project.id, item.id, event.target.checked, item.completed),
                          "release.saved",
                        )
                      }
                    />
                    <span>{t("release.include")}</span>
                  </label>
                </li>
              );
            })}
          </ul>
        </section>

        <section className="release-checklist-group" data-group="custom">
          <h4>{t("release.customTitle")}</h4>
          <p>{t("release.customHint")}</p>
          <div className="release-custom-form">
            <input
              type="text"
              value={newTask}
              maxLength={CUSTOM_LABEL_MAX}
              placeholder={t("release.customPlaceholder")}
              aria-label={t("release.customLabel")}
              disabled={locked}
              onChange={(event) => setNewTask(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === "Enter") {
                  event.preventDefault();
                  void addTask();
                }
              }}
            />
            <Button variant="secondary" disabled={locked || newTask.trim() === ""} onClick={() => void addTask()}>
              {t("release.addCustom")}
            </Button>
          </div>
          {readiness.customItems.length > 0 ? (
            <ul className="release-custom-list">
              {readiness.customItems.map((item) => (
                <CustomTaskRow
                  key={item.id}
                  item={item}
                  locked={locked}
                  onUpdate={(label, enabled, completed) =>
                    run(
                      () => ReleaseReadinessClient.updateCustomItem(project.id, item.id, label, enabled, completed),
                      "release.saved",
                    )
                  }
                  onDelete={async () => {
                    if (await confirmDialog(t("release.deleteCustomConfirm"))) {
                      await run(() => ReleaseReadinessClient.deleteCustomItem(project.id, item.id), "release.customDeleted");
                    }
                  }}
                />
              ))}
            </ul>
          ) : null}
        </section>
        <p className="release-disclaimer">{t("release.disclaimer")}</p>
      </div>
    </details>
  );
}

interface CustomTaskRowProps {
  item: ReleaseCustomItem;
  locked: boolean;
  onUpdate: (label: string, enabled: boolean, completed: boolean) => Promise<boolean>;
  onDelete: () => Promise<void>;
}

function CustomTaskRow({ item, locked, onUpdate, onDelete }: CustomTaskRowProps) {
  const t = useT();
  const [label, setLabel] = useState(item.label);
  useEffect(() => setLabel(item.label), [item.label]);
  const blank = label.trim() === "";
  const names = { item: item.label };
  return (
    <li className="release-custom-row" data-enabled={item.enabled}>
      <input
        type="checkbox"
        checked={item.completed}
        disabled={locked || !item.enabled || blank}
        aria-label={t("release.customCompletedLabel", names)}
        onChange={(event) => void onUpdate(label, item.enabled, event.target.checked)}
      />
      <input
        type="text"
        value={label}
        maxLength={CUSTOM_LABEL_MAX}
        disabled={locked}
        aria-label={t("release.customEditLabel", names)}
        onChange={(event) => setLabel(event.target.value)}
      />
      <label className="release-include">
        <input
          type="checkbox"
          checked={item.enabled}
          disabled={locked || blank}
          aria-label={t("release.customIncludedLabel", names)}
          onChange={(event) => void onUpdate(label, event.target.checked, item.completed)}
        />
        <span>{t("release.include")}</span>
      </label>
      <Button
        variant="ghost"
        disabled={locked || blank || label === item.label}
        aria-label={t("release.customSaveLabel", names)}
        onClick={() => void onUpdate(label, item.enabled, item.completed)}
      >
        {t("release.saveCustom")}
      </Button>
      <Button
        variant="ghost"
        disabled={locked}
        aria-label={t("release.customDeleteLabel", names)}
        onClick={() => void onDelete()}
      >
        {t("release.deleteCustom")}
      </Button>
    </li>
  );
}
