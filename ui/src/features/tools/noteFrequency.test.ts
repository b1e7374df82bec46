import { describe, expect, it } from "vitest";
import { formatFrequency } from "./NoteFrequency";
import { neighbourOctaves, noteFrequencyHz, wavelengthMeters, type NoteName } from "./noteFrequency";

describe("note frequencies", () => {
  it.each<[NoteName, number, number, string]>([
    ["A", 4, 440, "440 Hz"],
    ["C", 4, 440, "261.63 Hz"],
    ["A", 0, 440, "27.5 Hz"],
    ["C", -1, 440, "8.18 Hz"],
    ["B", 8, 440, "7,902.1 Hz"],
    ["A", 4, 432, "432 Hz"],
  ])("gives %s%i at A4 = %i Hz as %s", (note, octave, reference, shown) => {
    const frequency = noteFrequencyHz(note, octave, reference);
    expect(frequency).not.toBeNull();
    expect(formatFrequency("en", frequency ?? 0)).toBe(shown);
  });

  it.each([
    ["an octave below -1", "C", -2, 440],
    ["an octave above 9", "C", 10, 440],
    ["a fractional octave", "C", 4.5, 440],
    ["a reference below 400 Hz", "A", 4, 399.9],
    ["a reference above 480 Hz", "A", 4, 480.1],
    ["a reference that is not a number", "A", 4, Number.NaN],
  ] as const)("refuses %s", (_, note, octave, reference) => {
    expect(noteFrequencyHz(note, octave, reference)).toBeNull();
    if (reference === 399.9) {
      expect(neighbourOctaves(note, octave, reference)).toEqual([]);
    }
  });

  it("lists the neighbouring octaves that exist, C-1 below C0", () => {
    expect(neighbourOctaves("C", 0, 440).map((entry) => [entry.octave, formatFrequency("en", entry.frequencyHz)])).toEqual([
      [-1, "8.18 Hz"],
      [0, "16.35 Hz"],
      [1, "32.7 Hz"],
    ]);
    expect(neighbourOctaves("C", 9, 440).map((entry) => entry.octave)).toEqual([8, 9]);
  });

  it("gives the wavelength only for a speed from 250 to 400 m/s", () => {
    expect(wavelengthMeters(440, 343)?.toFixed(2)).toBe("0.78");
    expect(wavelengthMeters(440, 250)).not.toBeNull();
    expect(wavelengthMeters(440, 249.9)).toBeNull();
    expect(wavelengthMeters(440, 400.1)).toBeNull();
    expect(wavelengthMeters(0, 343)).toBeNull();
  });
});
