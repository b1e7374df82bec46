// Two synthesized bars of drums per groove option, played through Web Audio.
import { openAudioContext, scheduledPlayback, type ScheduledPlayback } from "../../platform/webAudioPlayback";

export interface RhythmPattern {
  bpm: number;
  kick: number[];
  snare: number[];
  hat: number[];
  swing: number;
}

const EIGHTHS = [0, 2, 4, 6, 8, 10, 12, 14];

export const RHYTHM_PATTERNS: Readonly<Record<string, RhythmPattern>> = {
  straight: { bpm: 104, kick: [0, 8], snare: [4, 12], hat: EIGHTHS, swing: 0 },
  swung: { bpm: 96, kick: [0, 7, 10], snare: [4, 12], hat: EIGHTHS, swing: 0.32 },
  syncopated: { bpm: 112, kick: [0, 6, 11], snare: [4, 12], hat: [0, 2, 4, 7, 8, 10, 13, 14], swing: 0 },
  "four-on-floor": { bpm: 124, kick: [0, 4, 8, 12], snare: [4, 12], hat: [2, 6, 10, 14], swing: 0 },
  "half-time": { bpm: 142, kick: [0, 6, 11], snare: [8], hat: EIGHTHS, swing: 0 },
  broken: { bpm: 132, kick: [0, 3, 10], snare: [6, 13], hat: [0, 2, 5, 8, 11, 14], swing: 0 },
  free: { bpm: 78, kick: [0, 11], snare: [7], hat: [3, 9, 14], swing: 0.18 },
};

const STEPS_PER_BAR = 16;
const BARS = 2;
const LEAD_IN_SECONDS = 0.04;
const TAIL_SECONDS = 0.22;

const STRAIGHT = RHYTHM_PATTERNS.straight as RhythmPattern;

/** The groove's pattern; an unknown id plays the straight pulse. */
export function rhythmPattern(grooveId: string): RhythmPattern {
  return Object.hasOwn(RHYTHM_PATTERNS, grooveId) ? (RHYTHM_PATTERNS[grooveId] as RhythmPattern) : STRAIGHT;
}

export function stepSeconds(pattern: RhythmPattern): number {
  return 60 / pattern.bpm / 4;
}

/** Seconds from the bar's start to step k; odd steps are pushed late by the swing. */
export function stepOffsetSeconds(pattern: RhythmPattern, step: number): number {
  const length = stepSeconds(pattern);
  return step * length + (step % 2 === 1 ? length * pattern.swing : 0);
}

export function previewDurationMs(pattern: RhythmPattern): number {
  return Math.ceil((BARS * STEPS_PER_BAR * stepSeconds(pattern) + TAIL_SECONDS) * 1000);
}

export type RhythmPreview = ScheduledPlayback;

function scheduleKick(context: AudioContext, at: number): AudioScheduledSourceNode {
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = "sine";
  oscillator.frequency.setValueAtTime(125, at);
  oscillator.frequency.exponentialRampToValueAtTime(46, at + 0.11);
  gain.gain.setValueAtTime(0.0001, at);
  gain.gain.exponentialRampToValueAtTime(0.48, at + 0.006);
  gain.gain.exponentialRampToValueAtTime(0.0001, at + 0.18);
  oscillator.connect(gain).connect(context.destination);
  oscillator.start(at);
  oscillator.stop(at + 0.2);
  return oscillator;
}

function scheduleNoise(
  context: AudioContext,
  at: number,
  duration: number,
  level: number,
  cutoffHz: number,
): AudioScheduledSourceNode {
  const length = Math.max(1, Math.ceil(context.sampleRate * duration));
  const buffer = context.createBuffer(1, length, context.sampleRate);
  const samples = buffer.getChannelData(0);
  for (let index = 0; index < length; index += 1) {
    samples[index] = Math.random() * 2 - 1;
  }
  const source = context.createBufferSource();
  source.buffer = buffer;
  const filter = context.createBiquadFilter();
  filter.type = "highpass";
  filter.frequency.value = cutoffHz;
  const gain = context.createGain();
  gain.gain.setValueAtTime(level, at);
  gain.gain.exponentialRampToValueAtTime(0.0001, at + duration);
  source.connect(filter).connect(gain).connect(context.destination);
  source.start(at);
  return source;
}

/** Plays two bars of the groove; throws "Web Audio is unavailable." when the page has no audio context. */
export function playRhythmPreview(grooveId: string): RhythmPreview {
  const pattern = rhythmPattern(grooveId);
  const context = openAudioContext();
  const sources: AudioScheduledSourceNode[] = [];
  const start = context.currentTime + LEAD_IN_SECONDS;
  const barSeconds = STEPS_PER_BAR * stepSeconds(pattern);
  for (let bar = 0; bar < BARS; bar += 1) {
    const barStart = start + bar * barSeconds;
    const at = (step: number) => barStart + stepOffsetSeconds(pattern, step);
    for (const step of pattern.kick) {
      sources.push(scheduleKick(context, at(step)));
    }
    for (const step of pattern.snare) {
      sources.push(scheduleNoise(context, at(step), 0.11, 0.2, 1200));
    }
    for (const step of pattern.hat) {
      sources.push(scheduleNoise(context, at(step), 0.035, 0.08, 6200));
    }
  }
  return scheduledPlayback(context, sources, previewDurationMs(pattern));
}
