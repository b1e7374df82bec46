// The listening keys of the Compare workspace.

export type CompareKeyAction = "playPause" | "stop" | "selectA" | "selectB" | "back" | "forward";

/** Keys typed into these belong to the control, never to the player. */
export const KEYBOARD_IGNORED_TARGETS =
  "input, textarea, select, button, a, summary, [contenteditable='true'], [role='button'], [role='slider']";

interface KeyLike {
  code: string;
  key: string;
  repeat: boolean;
  target: EventTarget | null;
}

function insideIgnoredTarget(target: EventTarget | null): boolean {
  return typeof Element !== "undefined" && target instanceof Element && target.closest(KEYBOARD_IGNORED_TARGETS) !== null;
}

/** The action of a key-down, or null when the key is not the player's. Shift and the like do not matter. */
export function compareKeyAction(event: KeyLike): CompareKeyAction | null {
  if (event.repeat || insideIgnoredTarget(event.target)) {
    return null;
  }
  if (event.code === "Space") {
    return "playPause";
  }
  switch (event.key) {
    case "ArrowLeft":
      return "back";
    case "ArrowRight":
      return "forward";
    default:
      break;
  }
  switch (event.key.toLowerCase()) {
    case "s":
      return "stop";
    case "a":
      return "selectA";
    case "b":
      return "selectB";
    default:
      return null;
  }
}
