import type { ExerciseRound } from "./exerciseTypes";

/** A small drawing of what B does, by skill. Heights are percent of the picture unless named px. */
export type ChangePicture =
  | { kind: "eq"; offsetsPx: number[] }
  | { kind: "gain"; aPercent: number; bPercent: number }
  | { kind: "pan"; position: number }
  | { kind: "bars"; heights: number[] };

const NINE = Array.from({ length: 9 }, (_, i) => i);

export function changePicture(round: ExerciseRound): ChangePicture {
  switch (round.skill) {
    case "eq": {
      const direction = round.gainDb > 0 ? 1 : -1;
      return {
        kind: "eq",
        offsetsPx: Array.from({ length: 11 }, (_, i) => direction * Math.max(0, 1 - Math.abs(i - 5) / 4) * 13),
      };
    }
    case "gain":
      return round.gainDb > 0 ? { kind: "gain", aPercent: 58, bPercent: 82 } : { kind: "gain", aPercent: 82, bPercent: 58 };
    case "pan":
      return { kind: "pan", position: (round.pan + 1) / 2 };
    case "filter": {
      const rising = [20, 28, 38, 50, 64, 76, 86, 92, 96];
      return { kind: "bars", heights: round.filterType === "low-pass" ? rising.reverse() : rising };
    }
    case "compression-ratio": {
      const r = round.correctAnswerId === "strong" ? 64 : 84;
      return { kind: "bars", heights: [24, 48, r, 42, 30, 70, 36, r, 28] };
    }
    case "compression-attack":
      return { kind: "bars", heights: [round.correctAnswerId === "slow" ? 96 : 58, 72, 54, 43, 36, 31, 28, 25, 22] };
    case "compression-release": {
      const step = round.correctAnswerId === "slow" ? 5 : 10;
      return { kind: "bars", heights: NINE.map((i) => Math.max(24, 94 - i * step)) };
    }
    case "distortion": {
      const d = round.correctAnswerId === "heavy-drive" ? 46 : 28;
      return { kind: "bars", heights: [d, 76, 92, 78, d, 76, 92, 78, d] };
    }
    case "delay": {
      const every = round.correctAnswerId === "long-delay" ? 4 : 2;
      return { kind: "bars", heights: NINE.map((i) => (i === 0 ? 96 : i % every === 0 ? Math.max(24, 78 - i * 5) : 10)) };
    }
    case "reverb": {
      const step = round.correctAnswerId === "hall" ? 7 : 12;
      return { kind: "bars", heights: NINE.map((i) => Math.max(16, 96 - i * step)) };
    }
  }
}
