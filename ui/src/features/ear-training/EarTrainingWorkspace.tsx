import { useCallback, useEffect, useMemo, useState } from "react";
import type { StatusTone } from "../../components/UiKit";
import { useShell } from "../../platform/shellContext";
import { EarTrainingProgressClient } from "./earTrainingProgressClient";
import { EMPTY_PROGRESS, type EarTrainingCourseId, type EarTrainingDifficultyId, type EarTrainingProgress } from "../../records/earTraining";
import type { AnswerId, RoundAnswer } from "./exerciseTypes";
import { appendSessionLocally, buildSessionRecord, rankFocusSkills, recommendCourse } from "./progressSummaries";
import { evaluateRoundAnswer, summarizeRoundAnswers } from "./roundAnswers";
import { createOnboardingRound, createTrainingSession } from "./sessionGenerator";
import { MIN_OUTPUT_LEVEL } from "./playExercise";
import { trainingText } from "./trainingCopy";
import { TrainingLandingView } from "./TrainingLandingView";
import { TrainingResultView, type SaveState } from "./TrainingResultView";
import { TrainingRoundView } from "./TrainingRoundView";
import { TrainingSafetyView } from "./TrainingSafetyView";
import { useExercisePlayer } from "./useExercisePlayer";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

export interface EarTrainingWorkspaceProps {
  isKeyboardEnabled: boolean;
  onboardingDemo: boolean;
  onRoundComplete: () => void;
  onStatusChange: (message: string, tone?: StatusTone) => void;
}

type View = "landing" | "safety" | "training" | "result";

const DEFAULT_SEED = 27072026;
const DEFAULT_LEVEL = 0.14;

export function EarTrainingWorkspace(props: EarTrainingWorkspaceProps) {
  return props.onboardingDemo ? <OnboardingDemonstration {...props} /> : <TrainingSession {...props} />;
}

/** The tour's single round: B hard right, at the lowest level, nothing loaded or stored. */
function OnboardingDemonstration({ isKeyboardEnabled, onRoundComplete, onStatusChange }: EarTrainingWorkspaceProps) {
  const t = useTranslator(trainingText);
  const round = useMemo(createOnboardingRound, []);
  const player = useExercisePlayer(onStatusChange);
  const [selected, setSelected] = useState<AnswerId | null>(null);
  const [result, setResult] = useState<RoundAnswer | null>(null);
  return (
    <div className="ear-training-workspace ear-onboarding-demo" role="region" aria-label={t("aria")}>
      <header className="ear-header">
        <span className="ear-eyebrow">{t("eyebrow")}</span>
        <h2>{t("onboardingTitle")}</h2>
        <p>{t("onboardingBody")}</p>
      </header>
      <TrainingRoundView
        round={round}
        roundNumber={1}
        roundCount={1}
        selected={selected}
        result={result}
        isLastRound
        isKeyboardEnabled={isKeyboardEnabled}
        player={player}
        level={MIN_OUTPUT_LEVEL}
        tourAnchor="training-demo"
        onSelect={(answer) => result === null && setSelected(answer)}
        onCheck={() => selected !== null && result === null && setResult(evaluateRoundAnswer(round, selected))}
        onNext={() => {
          player.stop();
          onRoundComplete();
        }}
      />
    </div>
  );
}

function TrainingSession({ isKeyboardEnabled, onRoundComplete, onStatusChange }: EarTrainingWorkspaceProps) {
  const language = useLanguage();
  const t = useTranslator(trainingText);
  const { desktop: inShell } = useShell();
  const [view, setView] = useState<View>("landing");
  const [course, setCourse] = useState<EarTrainingCourseId>("fundamentals");
  const [difficulty, setDifficulty] = useState<EarTrainingDifficultyId>("starter");
  const [seed, setSeed] = useState(DEFAULT_SEED);
  const [level, setLevel] = useState(DEFAULT_LEVEL);
  const [levelConfirmed, setLevelConfirmed] = useState(false);
  const [roundIndex, setRoundIndex] = useState(0);
  const [answers, setAnswers] = useState<RoundAnswer[]>([]);
  const [selected, setSelected] = useState<AnswerId | null>(null);
  const [roundResult, setRoundResult] = useState<RoundAnswer | null>(null);
  const [progress, setProgress] = useState<EarTrainingProgress>(EMPTY_PROGRESS);
  const [progressLoading, setProgressLoading] = useState(inShell);
  const [saveState, setSaveState] = useState<SaveState>("idle");
  const [isClearing, setIsClearing] = useState(false);
  const player = useExercisePlayer(onStatusChange);

  const focusOrder = useMemo(() => rankFocusSkills(progress, course), [progress, course]);
  const plan = useMemo(
    () => createTrainingSession(difficulty, seed, course, focusOrder),
    [difficulty, seed, course, focusOrder],
  );
  // The running session keeps its rounds even when a late progress answer changes the focus.
  const [sessionPlan, setSessionPlan] = useState(plan);
  const summary = useMemo(() => summarizeRoundAnswers(answers, sessionPlan.course), [answers, sessionPlan.course]);

  useEffect(() => {
    if (!inShell) {
      setProgressLoading(false);
      return undefined;
    }
    let current = true;
    setProgressLoading(true);
    EarTrainingProgressClient.load().then(
      (loaded) => {
        if (current) {
          setProgress(loaded);
          setCourse(recommendCourse(loaded));
          setProgressLoading(false);
        }
      },
      () => {
        if (current) {
          setProgressLoading(false);
          onStatusChange(t("progressLoadError"), "danger");
        }
      },
    );
    return () => {
      current = false;
    };
    // Loads once on opening and again when the language changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [language, inShell]);

  const startTraining = (chosenPlan = plan) => {
    player.stop();
    setSessionPlan(chosenPlan);
    setRoundIndex(0);
    setAnswers([]);
    setSelected(null);
    setRoundResult(null);
    setSaveState("idle");
    setView("training");
  };

  const chooseCourse = (next: EarTrainingCourseId) => {
    setCourse(next);
    setSeed((value) => value + 1);
  };
  const chooseDifficulty = (next: EarTrainingDifficultyId) => {
    setDifficulty(next);
    setSeed((value) => value + 1);
  };

  const backToLanding = () => {
    player.stop();
    setView("landing");
  };

  const finishSession = useCallback(
    (finalAnswers: RoundAnswer[]) => {
      const record = buildSessionRecord(
        sessionPlan.course,
        sessionPlan.difficulty,
        summarizeRoundAnswers(finalAnswers, sessionPlan.course),
        new Date(),
      );
      setView("result");
      if (!inShell) {
        setProgress((stored) => appendSessionLocally(stored, record));
        return;
      }
      setSaveState("saving");
      EarTrainingProgressClient.record(record).then(
        (saved) => {
          setProgress(saved);
          setSaveState("saved");
        },
        () => {
          setSaveState("error");
          onStatusChange(t("progressSaveError"), "danger");
        },
      );
    },
    [inShell, language, onStatusChange, sessionPlan],
  );

  const confirmClear = () => {
    setIsClearing(false);
    if (!inShell) {
      setProgress(EMPTY_PROGRESS);
      onStatusChange(t("progressCleared"), "success");
      return;
    }
    EarTrainingProgressClient.reset().then(
      (cleared) => {
        setProgress(cleared);
        onStatusChange(t("progressCleared"), "success");
      },
      () => onStatusChange(t("progressSaveError"), "danger"),
    );
  };

  switch (view) {
    case "landing":
      return (
        <TrainingLandingView
          course={course}
          difficulty={difficulty}
          recommendedCourse={recommendCourse(progress)}
          progress={progress}
          progressLoading={progressLoading}
          isClearing={isClearing}
          onChooseCourse={chooseCourse}
          onChooseDifficulty={chooseDifficulty}
          onStart={() => (levelConfirmed ? startTraining() : setView("safety"))}
          onAskClear={() => setIsClearing(true)}
          onCancelClear={() => setIsClearing(false)}
          onConfirmClear={confirmClear}
        />
      );
    case "safety":
      return (
        <TrainingSafetyView
          level={level}
          confirmed={levelConfirmed}
          firstRound={plan.rounds[0]}
          player={player}
          onLevelChange={setLevel}
          onConfirmedChange={setLevelConfirmed}
          onBack={backToLanding}
          onContinue={() => startTraining()}
        />
      );
    case "training": {
      const round = sessionPlan.rounds[roundIndex];
      if (!round) {
        return null;
      }
      const isLastRound = roundIndex === sessionPlan.rounds.length - 1;
      return (
        <div className="ear-training-workspace" role="region" aria-label={t("aria")}>
          <TrainingRoundView
            key={round.id}
            round={round}
            roundNumber={roundIndex + 1}
            roundCount={sessionPlan.rounds.length}
            selected={selected}
            result={roundResult}
            isLastRound={isLastRound}
            isKeyboardEnabled={isKeyboardEnabled}
            player={player}
            level={level}
            tourAnchor="training-round"
            onSelect={(answer) => roundResult === null && setSelected(answer)}
            onCheck={() => {
              if (selected === null || roundResult !== null) {
                return;
              }
              const answer = evaluateRoundAnswer(round, selected);
              setRoundResult(answer);
              setAnswers((previous) => [...previous, answer]);
              onRoundComplete();
            }}
            onNext={() => {
              if (roundResult === null) {
                return;
              }
              player.stop();
              if (isLastRound) {
                finishSession(answers);
                return;
              }
              setRoundIndex((index) => index + 1);
              setSelected(null);
              setRoundResult(null);
            }}
            onBack={backToLanding}
          />
        </div>
      );
    }
    case "result":
      return (
        <TrainingResultView
          summary={summary}
          saveState={saveState}
          onRestart={() => {
            const nextSeed = seed + 1;
            setSeed(nextSeed);
            startTraining(createTrainingSession(difficulty, nextSeed, course, focusOrder));
          }}
          onChangeDifficulty={backToLanding}
        />
      );
  }
}
