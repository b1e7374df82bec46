// Which key presses reach the tap pad.

export type TapKeyAction = "tap" | "reset" | null;

function isEditableTarget(target: EventTarget | null): boolean {
  if (typeof HTMLElement === "undefined" || !(target instanceof HTMLElement)) {
    return false;
  }
  return (
    target instanceof HTMLInputElement ||
    target instanceof HTMLTextAreaElement ||
    target.isContentEditable ||
    target.closest("[contenteditable='true']") !== null
  );
}

/** Escape resets; Space or Enter (by physical key) taps, except on a button, whose own click taps. */
export function tapKeyAction(event: Pick<KeyboardEvent, "code" | "repeat" | "target">): TapKeyAction {
  if (event.repeat || isEditableTarget(event.target)) {
    return null;
  }
  if (event.code === "Escape") {
    return "reset";
  }
  if (event.code === "Space" || event.code === "Enter" || event.code === "NumpadEnter") {
    return event.target instanceof HTMLButtonElement ? null : "tap";
  }
  return null;
}
