import type { PlaybackTarget } from "./exerciseTypes";

export type RoundKeyAction =
  | { kind: "play"; target: PlaybackTarget }
  | { kind: "select"; index: number }
  | { kind: "check" }
  | { kind: "next" };

/**
 * What a key does in a round: Space plays the pair, A and B one clip, a digit picks that option
 * while the round is unanswered, Enter checks or moves on. Anything else does nothing.
 */
export function roundKeyAction(key: string, optionCount: number, answered: boolean): RoundKeyAction | null {
  const lowered = key.toLowerCase();
  if (lowered === " " || lowered === "spacebar") {
    return { kind: "play", target: "pair" };
  }
  if (lowered === "a" || lowered === "b") {
    return { kind: "play", target: lowered };
  }
  if (lowered === "enter") {
    return answered ? { kind: "next" } : { kind: "check" };
  }
  if (/^[1-9]$/.test(lowered)) {
    const number = Number(lowered);
    return !answered && number <= optionCount ? { kind: "select", index: number - 1 } : null;
  }
  return null;
}

/** Keys typed into a field belong to the field. */
export function isTextEntryTarget(target: EventTarget | null): boolean {
  return (
    target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement
  );
}
