import { ArrowLeft } from "lucide-react";
import { Button, InlineStatus } from "../../components/UiKit";
import type { ExerciseRound } from "./exerciseTypes";
import { MAX_OUTPUT_LEVEL, MIN_OUTPUT_LEVEL } from "./playExercise";
import { trainingText } from "./trainingCopy";
import type { ExercisePlayer } from "./useExercisePlayer";
import { useTranslator } from "../../i18n/LanguageContext";

export interface TrainingSafetyViewProps {
  level: number;
  confirmed: boolean;
  firstRound: ExerciseRound | undefined;
  player: ExercisePlayer;
  onLevelChange: (level: number) => void;
  onConfirmedChange: (confirmed: boolean) => void;
  onBack: () => void;
  onContinue: () => void;
}

export function TrainingSafetyView(props: TrainingSafetyViewProps) {
  const { level, player, firstRound } = props;
  const t = useTranslator(trainingText);
  const percent = `${Math.round(level * 100)}%`;
  return (
    <div className="ear-training-workspace ear-safety-workspace" role="region" aria-label={t("aria")}>
      <Button variant="ghost" className="ear-back-button" onClick={props.onBack}>
        <ArrowLeft size={16} aria-hidden="true" />
        {t("back")}
      </Button>
      <header className="ear-header">
        <span className="ear-eyebrow">{t("safetyEyebrow")}</span>
        <h2>{t("safetyTitle")}</h2>
        <p>{t("safetyBody")}</p>
      </header>
      <div className="ear-level-row">
        <label htmlFor="ear-output-level">{t("outputLevel")}</label>
        <input
          id="ear-output-level"
          type="range"
          min={MIN_OUTPUT_LEVEL}
          max={MAX_OUTPUT_LEVEL}
          step={0.02}
          value={level}
          aria-label={t("outputLevelAria")}
          aria-valuetext={percent}
          onChange={(event) => props.onLevelChange(Number(event.target.value))}
        />
        <output htmlFor="ear-output-level">{percent}</output>
        <Button
          className="ear-level-test"
          aria-pressed={player.playingTarget === "a"}
          disabled={!firstRound}
          onClick={() => firstRound && player.play(firstRound, "a", level)}
        >
          {player.playingTarget === "a" ? t("stop") : t("playLevel")}
        </Button>
      </div>
      <label className="toggle-row ear-safety-confirm">
        <input type="checkbox" checked={props.confirmed} onChange={(event) => props.onConfirmedChange(event.target.checked)} />
        <span>{t("safetyConfirm")}</span>
      </label>
      <InlineStatus tone="info">{t("safetyNote")}</InlineStatus>
      <Button variant="primary" className="ear-continue-button" disabled={!props.confirmed} onClick={props.onContinue}>
        {t("continue")}
      </Button>
    </div>
  );
}
