import { ArrowLeft, Check, X } from "lucide-react";
import { useEffect, useRef } from "react";
import { Button, joinClassNames } from "../../components/UiKit";
import { ChangePictureView } from "./ChangePictureView";
import type { AnswerId, ExerciseRound, PlaybackTarget, RoundAnswer } from "./exerciseTypes";
import { answerLabel, roundExplanation, skillName, skillPrompt, trainingText } from "./trainingCopy";
import { SKILL_ICONS } from "./trainingIcons";
import { isTextEntryTarget, roundKeyAction } from "./trainingKeys";
import type { ExercisePlayer } from "./useExercisePlayer";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

export interface TrainingRoundViewProps {
  round: ExerciseRound;
  roundNumber: number;
  roundCount: number;
  selected: AnswerId | null;
  result: RoundAnswer | null;
  isLastRound: boolean;
  isKeyboardEnabled: boolean;
  player: ExercisePlayer;
  level: number;
  tourAnchor: "training-round" | "training-demo";
  onSelect: (answer: AnswerId) => void;
  onCheck: () => void;
  onNext: () => void;
  /** Absent in the onboarding demonstration. */
  onBack?: () => void;
}

export function TrainingRoundView(props: TrainingRoundViewProps) {
  const language = useLanguage();
  const { round, roundNumber, roundCount, selected, result, isLastRound, player, level } = props;
  const t = useTranslator(trainingText);
  const SkillIcon = SKILL_ICONS[round.skill];

  // The key handler reads the latest props without re-subscribing on every render.
  const latest = useRef(props);
  latest.current = props;
  useEffect(() => {
    if (!props.isKeyboardEnabled) {
      return undefined;
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey || isTextEntryTarget(event.target)) {
        return;
      }
      const now = latest.current;
      const action = roundKeyAction(event.key, now.round.answerOptions.length, now.result !== null);
      if (!action) {
        return;
      }
      switch (action.kind) {
        case "play":
          event.preventDefault();
          now.player.play(now.round, action.target, now.level);
          break;
        case "select": {
          const answer = now.round.answerOptions[action.index];
          if (answer) {
            now.onSelect(answer);
          }
          break;
        }
        case "check":
          if (now.selected !== null) {
            event.preventDefault();
            now.onCheck();
          }
          break;
        case "next":
          event.preventDefault();
          now.onNext();
          break;
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [props.isKeyboardEnabled]);

  const transport = (target: PlaybackTarget, label: string, className: string) => {
    const pressed = player.playingTarget === target;
    return (
      <Button
        variant={target === "pair" ? "primary" : "secondary"}
        className={joinClassNames("ear-transport-button", className, pressed && "is-playing")}
        aria-pressed={pressed}
        onClick={() => player.play(round, target, level)}
      >
        {target === "pair" && player.isPlaying ? t("playing") : label}
      </Button>
    );
  };

  const answered = result !== null;
  return (
    <section className="ear-round" data-tour={props.tourAnchor} data-round={round.id} aria-label={skillName(language, round.skill)}>
      <header className="ear-round-header">
        <span className="ear-skill-badge">
          <SkillIcon size={18} aria-hidden="true" />
          <strong>{skillName(language, round.skill)}</strong>
        </span>
        <span className="ear-round-count">{t("roundProgress", { current: roundNumber, total: roundCount })}</span>
        {props.onBack ? (
          <Button variant="ghost" className="ear-back-button" onClick={props.onBack}>
            <ArrowLeft size={16} aria-hidden="true" />
            {t("back")}
          </Button>
        ) : null}
      </header>
      <div className="ear-round-progress" aria-hidden="true">
        <span style={{ width: `${(roundNumber / roundCount) * 100}%` }} />
      </div>
      <div className="ear-prompt">
        <span className="ear-listen-first">{t("listenFirst")}</span>
        <h2>{skillPrompt(language, round.skill)}</h2>
      </div>
      <div className={joinClassNames("ear-transport", player.isPlaying && "is-listening")} role="group" aria-label={t("playbackAria")}>
        {transport("a", t("playA"), "ear-play-a")}
        {transport("pair", t("playPair"), "ear-play-pair")}
        {transport("b", t("playB"), "ear-play-b")}
      </div>
      <div className="ear-answers" role="radiogroup" aria-label={t("answersAria")} data-count={round.answerOptions.length}>
        {round.answerOptions.map((answer, index) => {
          const isSelected = selected === answer;
          const isCorrectAnswer = answered && answer === round.correctAnswerId;
          const isWrongChoice = answered && isSelected && !result.isCorrect;
          return (
            <button
              key={answer}
              type="button"
              role="radio"
              aria-checked={isSelected}
              disabled={answered}
              className={joinClassNames(
                "ear-answer",
                isSelected && "is-selected",
                isCorrectAnswer && "is-correct",
                isWrongChoice && "is-wrong",
              )}
              data-answer={answer}
              onClick={() => props.onSelect(answer)}
            >
              <span className="ear-answer-number">{index + 1}</span>
              <span className="ear-answer-label">{answerLabel(language, answer)}</span>
              {isCorrectAnswer ? <Check className="ear-answer-mark" size={16} aria-hidden="true" /> : null}
              {isWrongChoice ? <X className="ear-answer-mark" size={16} aria-hidden="true" /> : null}
            </button>
          );
        })}
      </div>
      {answered ? (
        <div className={joinClassNames("ear-feedback", result.isCorrect ? "is-correct" : "is-wrong")} role="status">
          <div className="ear-feedback-text">
            <strong>{t(result.isCorrect ? "correct" : "incorrect")}</strong>
            {result.isCorrect ? null : (
              <span>{t("correctAnswer", { answer: answerLabel(language, round.correctAnswerId) })}</span>
            )}
            <p>{roundExplanation(language, round)}</p>
          </div>
          <ChangePictureView round={round} />
          <Button variant="primary" className="ear-next-button" onClick={props.onNext}>
            {t(isLastRound ? "finishSession" : "nextRound")}
          </Button>
        </div>
      ) : (
        <div className="ear-check-row">
          <span className="ear-shortcut-hint">{t("shortcutHint")}</span>
          <Button variant="primary" className="ear-check-button" disabled={selected === null} onClick={props.onCheck}>
            {t("checkAnswer")}
          </Button>
        </div>
      )}
    </section>
  );
}
