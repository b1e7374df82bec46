/** A box in viewport CSS pixels. */
export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface CoachmarkPlacement {
  top: number;
  left: number;
  width: number;
  maxHeight: number;
  /** Narrowed beside the target: the card leaves out its route. */
  narrow?: boolean;
}

const RING_MARGIN = 5;
/** The ring's pulse reaches 6 px past the ring. */
const RING_REACH = RING_MARGIN + 6;
const COACHMARK_MAX_WIDTH = 340;
/** The narrowest card, beside a target that leaves no other room (over the sidebar). */
export const COACHMARK_NARROW_WIDTH = 200;
export const COACHMARK_ASSUMED_HEIGHT = 270;
const EDGE = 8;
const GAP = 12;

/** The ring around a target: 5 px outside its box on every side. */
export function ringBox(target: Box): Box {
  return {
    top: target.top - RING_MARGIN,
    left: target.left - RING_MARGIN,
    width: target.width + 2 * RING_MARGIN,
    height: target.height + 2 * RING_MARGIN,
  };
}

function overlap(a: Box, b: Box): number {
  const width = Math.min(a.left + a.width, b.left + b.width) - Math.max(a.left, b.left);
  const height = Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

const clamp = (value: number, low: number, high: number) => Math.min(Math.max(value, low), Math.max(low, high));

/**
 * Where the coachmark goes in a viewport of the given size, for a card of the given height.
 * Below the target when the card fits there, else above it, else beside it, else in a corner of
 * the window, else narrowed to the target's left: the first place inside the window that keeps
 * clear of the ring, so the card never hides what it points at. `clear` is false when no place does (a target filling the window);
 * the card then takes the place that hides the least of it. A card taller than the room is held
 * inside the window by its maximum height and scrolls inside.
 */
export function coachmarkPlacement(
  target: Box,
  viewportWidth: number,
  viewportHeight: number,
  cardHeight: number = COACHMARK_ASSUMED_HEIGHT,
): CoachmarkPlacement & { clear: boolean } {
  const width = Math.min(COACHMARK_MAX_WIDTH, viewportWidth - 2 * EDGE);
  const height = Math.min(cardHeight, viewportHeight - 2 * EDGE);
  const right = viewportWidth - width - EDGE;
  const bottom = viewportHeight - height - EDGE;
  const alignedLeft = clamp(target.left, EDGE, right);
  const alignedTop = clamp(target.top, EDGE, bottom);
  const candidates: Array<[number, number]> = [
    [target.top + target.height + GAP, alignedLeft],
    [target.top - height - GAP, alignedLeft],
    [alignedTop, target.left + target.width + GAP],
    [alignedTop, target.left - width - GAP],
    [bottom, right],
    [bottom, EDGE],
    [EDGE, right],
    [EDGE, EDGE],
  ];
  const keepClear: Box = {
    top: target.top - RING_REACH,
    left: target.left - RING_REACH,
    width: target.width + 2 * RING_REACH,
    height: target.height + 2 * RING_REACH,
  };
  const inside = ([top, left]: [number, number]) => top >= EDGE && top <= bottom && left >= EDGE && left <= right;
  const hidden = ([top, left]: [number, number]) => overlap({ top, left, width, height }, keepClear);
  const found = candidates.find((place) => inside(place) && hidden(place) === 0);
  if (found === undefined) {
    // Last before hiding any of it: a narrower card to the target's left, as tall as it needs.
    const narrow = Math.floor(target.left - RING_REACH - 1 - EDGE);
    if (narrow >= COACHMARK_NARROW_WIDTH && narrow < width) {
      const tall = Math.min(Math.ceil((cardHeight * width) / narrow), viewportHeight - 2 * EDGE);
      const top = viewportHeight - EDGE - tall;
      return { top, left: EDGE, width: narrow, maxHeight: viewportHeight - EDGE - top, clear: true, narrow: true };
    }
  }
  const [top, left] =
    found ??
    candidates
      .map(([top, left]): [number, number] => [clamp(top, EDGE, bottom), clamp(left, EDGE, right)])
      .reduce((best, place) => (hidden(place) < hidden(best) ? place : best));
  return { top, left, width, maxHeight: Math.max(0, viewportHeight - EDGE - top), clear: found !== undefined };
}

/**
 * Where a target should stand in its scrolling box (the visible span from `viewTop` to
 * `viewBottom`) before the tour points at it: centred when the coachmark then has a clear place at
 * its full width, else at the top of the span, else at its bottom (narrowing the card only where
 * none of these gives it room). A target taller than the span stands at its
 * top, so its heading shows. Returns the target's wanted top edge in viewport pixels.
 */
export function revealTop(
  target: Box,
  viewTop: number,
  viewBottom: number,
  viewportWidth: number,
  viewportHeight: number,
  cardHeight: number = COACHMARK_ASSUMED_HEIGHT,
): number {
  const margin = 18;
  const span = viewBottom - viewTop;
  if (target.height + 2 * margin >= span) {
    return viewTop + margin;
  }
  const tops = [viewTop + (span - target.height) / 2, viewTop + margin, viewBottom - margin - target.height];
  const placed = (top: number) => coachmarkPlacement({ ...target, top }, viewportWidth, viewportHeight, cardHeight);
  const whole = (top: number) => placed(top).clear && placed(top).narrow !== true;
  return tops.find(whole) ?? tops.find((top) => placed(top).clear) ?? (tops[0] as number);
}
