// Tempo-synced delay and reverb times, in milliseconds.

export const TEMPO_MIN = 20;
export const TEMPO_MAX = 400;

export type DelayDivision = "1/1" | "1/2" | "1/4" | "1/8" | "1/16" | "1/32";
export type DelayFeel = "straight" | "dotted" | "triplet";
export type ReverbSize = "short" | "medium" | "long";

/** Length of each division in quarter notes. */
const DIVISION_QUARTERS: ReadonlyArray<[DelayDivision, number]> = [
  ["1/1", 4],
  ["1/2", 2],
  ["1/4", 1],
  ["1/8", 0.5],
  ["1/16", 0.25],
  ["1/32", 0.125],
];

const FEEL_FACTORS: Record<DelayFeel, number> = { straight: 1, dotted: 1.5, triplet: 2 / 3 };

/** Pre-delay and decay of each size, in quarter notes. */
const REVERB_QUARTERS: ReadonlyArray<[ReverbSize, number, number]> = [
  ["short", 1 / 16, 1],
  ["medium", 1 / 8, 2],
  ["long", 1 / 4, 4],
];

export interface DelayRow {
  division: DelayDivision;
  valuesMs: Record<DelayFeel, number>;
}

export interface ReverbTimes {
  size: ReverbSize;
  preDelayMs: number;
  decayMs: number;
}

export function isValidTempo(bpm: number): boolean {
  return Number.isFinite(bpm) && bpm >= TEMPO_MIN && bpm <= TEMPO_MAX;
}

export function delayTimeMs(bpm: number, division: DelayDivision, feel: DelayFeel): number | null {
  const quarters = DIVISION_QUARTERS.find(([name]) => name === division)?.[1];
  if (!isValidTempo(bpm) || quarters === undefined) {
    return null;
  }
  return (60000 / bpm) * quarters * FEEL_FACTORS[feel];
}

export function delayTable(bpm: number): DelayRow[] {
  if (!isValidTempo(bpm)) {
    return [];
  }
  const quarter = 60000 / bpm;
  return DIVISION_QUARTERS.map(([division, quarters]) => ({
    division,
    valuesMs: {
      straight: quarter * quarters * FEEL_FACTORS.straight,
      dotted: quarter * quarters * FEEL_FACTORS.dotted,
      triplet: quarter * quarters * FEEL_FACTORS.triplet,
    },
  }));
}

export function reverbTimes(bpm: number, size: ReverbSize): ReverbTimes | null {
  const row = REVERB_QUARTERS.find(([name]) => name === size);
  if (!isValidTempo(bpm) || row === undefined) {
    return null;
  }
  const quarter = 60000 / bpm;
  return { size, preDelayMs: quarter * row[1], decayMs: quarter * row[2] };
}

export function reverbTable(bpm: number): ReverbTimes[] {
  return REVERB_QUARTERS.flatMap(([size]) => {
    const times = reverbTimes(bpm, size);
    return times === null ? [] : [times];
  });
}
