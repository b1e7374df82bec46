// Equal-tempered note frequencies and their wavelengths in air.

export const noteNames = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"] as const;
export type NoteName = (typeof noteNames)[number];

export const REFERENCE_MIN_HZ = 400;
export const REFERENCE_MAX_HZ = 480;
export const SOUND_SPEED_MIN = 250;
export const SOUND_SPEED_MAX = 400;
const OCTAVE_MIN = -1;
const OCTAVE_MAX = 9;
/** MIDI note number of A4. */
const A4_NOTE_NUMBER = 69;

export interface NoteFrequency {
  note: NoteName;
  octave: number;
  frequencyHz: number;
}

export function noteFrequencyHz(note: NoteName, octave: number, referenceA4: number): number | null {
  const semitone = noteNames.indexOf(note);
  if (
    semitone < 0 ||
    !Number.isInteger(octave) ||
    octave < OCTAVE_MIN ||
    octave > OCTAVE_MAX ||
    !Number.isFinite(referenceA4) ||
    referenceA4 < REFERENCE_MIN_HZ ||
    referenceA4 > REFERENCE_MAX_HZ
  ) {
    return null;
  }
  const noteNumber = (octave + 1) * 12 + semitone;
  return referenceA4 * 2 ** ((noteNumber - A4_NOTE_NUMBER) / 12);
}

/** The note an octave below, the chosen one and an octave above, where each is valid. */
export function neighbourOctaves(note: NoteName, octave: number, referenceA4: number): NoteFrequency[] {
  return [octave - 1, octave, octave + 1].flatMap((candidate) => {
    const frequencyHz = noteFrequencyHz(note, candidate, referenceA4);
    return frequencyHz === null ? [] : [{ note, octave: candidate, frequencyHz }];
  });
}

export function wavelengthMeters(frequencyHz: number, speedOfSound: number): number | null {
  if (
    !Number.isFinite(frequencyHz) ||
    frequencyHz <= 0 ||
    !Number.isFinite(speedOfSound) ||
    speedOfSound < SOUND_SPEED_MIN ||
    speedOfSound > SOUND_SPEED_MAX
  ) {
    return null;
  }
  return speedOfSound / frequencyHz;
}
