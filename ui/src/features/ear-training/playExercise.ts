import {
  closeAudioContext,
  openAudioContext,
  scheduledPlayback,
  type ScheduledPlayback,
} from "../../platform/webAudioPlayback";
import type { ExerciseClip, ExerciseRound, PlaybackTarget } from "./exerciseTypes";
import { renderExercisePair } from "./renderExercisePair";
import { CLIP_SECONDS } from "./sourceSound";

export const MIN_OUTPUT_LEVEL = 0.06;
export const MAX_OUTPUT_LEVEL = 0.24;

const START_DELAY_SECONDS = 0.04;
const GAP_SECONDS = 0.18;
const TAIL_SECONDS = 0.12;

export type ExercisePlayback = ScheduledPlayback;

/** The training output is kept between 6 % and 24 % of full scale, whatever is asked. */
export function clampOutputLevel(level: number): number {
  if (!Number.isFinite(level)) {
    return MIN_OUTPUT_LEVEL;
  }
  return Math.min(MAX_OUTPUT_LEVEL, Math.max(MIN_OUTPUT_LEVEL, level));
}

export function playbackDurationMs(target: PlaybackTarget): number {
  const played = target === "pair" ? 2 * CLIP_SECONDS + GAP_SECONDS : CLIP_SECONDS;
  return Math.ceil((played + TAIL_SECONDS) * 1000);
}

/**
 * Plays A, B or A then B of a round through a context of its own, which closes itself once the
 * playback is over. The clips are 48 kHz mono; the context resamples them to its device.
 */
export function playExercise(round: ExerciseRound, target: PlaybackTarget, level: number): ExercisePlayback {
  const context = openAudioContext();
  const sources: AudioBufferSourceNode[] = [];
  try {
    const pair = renderExercisePair(round);
    const gainValue = clampOutputLevel(level);
    const startAt = context.currentTime + START_DELAY_SECONDS;

    const schedule = (clip: ExerciseClip, when: number) => {
      const buffer = context.createBuffer(1, clip.samples.length, pair.sampleRate);
      buffer.copyToChannel(clip.samples as Float32Array<ArrayBuffer>, 0);
      const source = context.createBufferSource();
      source.buffer = buffer;
      const panner = context.createStereoPanner();
      panner.pan.value = Math.min(1, Math.max(-1, clip.pan));
      const gain = context.createGain();
      gain.gain.value = gainValue;
      source.connect(panner).connect(gain).connect(context.destination);
      source.start(when);
      source.stop(when + clip.samples.length / pair.sampleRate);
      sources.push(source);
    };

    if (target === "a" || target === "pair") {
      schedule(pair.a, startAt);
    }
    if (target === "b") {
      schedule(pair.b, startAt);
    }
    if (target === "pair") {
      schedule(pair.b, startAt + CLIP_SECONDS + GAP_SECONDS);
    }
  } catch (error) {
    closeAudioContext(context);
    throw error;
  }
  return scheduledPlayback(context, sources, playbackDurationMs(target));
}
