import { useCallback, useEffect, useRef, useState } from "react";
import type { StatusTone } from "../../components/UiKit";
import { useTranslator } from "../../i18n/LanguageContext";
import type { ExerciseRound, PlaybackTarget } from "./exerciseTypes";
import { playExercise, type ExercisePlayback } from "./playExercise";
import { trainingText } from "./trainingCopy";

interface Current {
  target: PlaybackTarget;
  playback: ExercisePlayback;
  timer: ReturnType<typeof setTimeout>;
}

export interface ExercisePlayer {
  isPlaying: boolean;
  playingTarget: PlaybackTarget | null;
  /** Starts the target; asking again for the target that plays stops it instead. */
  play: (round: ExerciseRound, target: PlaybackTarget, level: number) => void;
  stop: () => void;
}

/** One playback at a time for a view, stopped when the view goes away. */
export function useExercisePlayer(onStatusChange: (message: string, tone?: StatusTone) => void): ExercisePlayer {
  const t = useTranslator(trainingText);
  const [playingTarget, setPlayingTarget] = useState<PlaybackTarget | null>(null);
  const current = useRef<Current | null>(null);
  const report = useRef({ t, onStatusChange });
  report.current = { t, onStatusChange };

  const stop = useCallback(() => {
    const playing = current.current;
    current.current = null;
    if (playing) {
      clearTimeout(playing.timer);
      playing.playback.stop();
    }
    setPlayingTarget(null);
  }, []);

  const play = useCallback(
    (round: ExerciseRound, target: PlaybackTarget, level: number) => {
      const previous = current.current;
      if (previous) {
        stop();
        if (previous.target === target) {
          return;
        }
      }
      let playback: ExercisePlayback;
      try {
        playback = playExercise(round, target, level);
      } catch {
        stop();
        report.current.onStatusChange(report.current.t("audioError"), "danger");
        return;
      }
      const entry: Current = {
        target,
        playback,
        timer: setTimeout(() => {
          if (current.current === entry) {
            current.current = null;
            setPlayingTarget(null);
          }
        }, playback.durationMs),
      };
      current.current = entry;
      setPlayingTarget(target);
    },
    [stop],
  );

  useEffect(() => stop, [stop]);

  return { isPlaying: playingTarget !== null, playingTarget, play, stop };
}
