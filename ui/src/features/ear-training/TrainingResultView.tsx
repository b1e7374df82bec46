import { Button, InlineStatus } from "../../components/UiKit";
import type { SessionSummary } from "./exerciseTypes";
import { skillName, trainingText, type TrainingCopyKey } from "./trainingCopy";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

export type SaveState = "idle" | "saving" | "saved" | "error";

const SAVE_STATUS: Readonly<Record<Exclude<SaveState, "idle">, { tone: "info" | "success" | "danger"; key: TrainingCopyKey }>> = {
  saving: { tone: "info", key: "progressSaving" },
  saved: { tone: "success", key: "progressSaved" },
  error: { tone: "danger", key: "progressSaveError" },
};

export interface TrainingResultViewProps {
  summary: SessionSummary;
  saveState: SaveState;
  onRestart: () => void;
  onChangeDifficulty: () => void;
}

export function TrainingResultView({ summary, saveState, onRestart, onChangeDifficulty }: TrainingResultViewProps) {
  const language = useLanguage();
  const t = useTranslator(trainingText);
  const percent = Math.round(summary.accuracy * 100);
  const status = saveState === "idle" ? null : SAVE_STATUS[saveState];
  const ringLength = 2 * Math.PI * 52;
  return (
    <div className="ear-training-workspace ear-result-workspace" role="region" aria-label={t("aria")}>
      <span className="ear-eyebrow">{t("resultEyebrow")}</span>
      <div className="ear-result-ring">
        <svg viewBox="0 0 120 120" width="120" height="120" aria-hidden="true">
          <circle className="ear-ring-track" cx="60" cy="60" r="52" />
          <circle
            className="ear-ring-value"
            cx="60"
            cy="60"
            r="52"
            strokeDasharray={`${(ringLength * percent) / 100} ${ringLength}`}
            transform="rotate(-90 60 60)"
          />
        </svg>
        <strong>{`${percent}%`}</strong>
      </div>
      <h2>{t("resultTitle", { correct: summary.correct, total: summary.total })}</h2>
      <p>{t("resultBody")}</p>
      {status ? (
        <InlineStatus tone={status.tone} className="ear-save-status">
          {t(status.key)}
        </InlineStatus>
      ) : null}
      <ul className="ear-skill-results">
        {summary.bySkill.map((entry) => (
          <li key={entry.skill} data-skill={entry.skill}>
            <span>{skillName(language, entry.skill)}</span>
            <span className="ear-skill-bar" aria-hidden="true">
              <span style={{ width: `${entry.accuracy * 100}%` }} />
            </span>
            <span>{t("accuracy", { accuracy: Math.round(entry.accuracy * 100) })}</span>
          </li>
        ))}
      </ul>
      <div className="ear-result-actions">
        <Button variant="primary" className="ear-restart-button" onClick={onRestart}>
          {t("restart")}
        </Button>
        <Button className="ear-change-difficulty-button" onClick={onChangeDifficulty}>
          {t("changeDifficulty")}
        </Button>
      </div>
    </div>
  );
}
