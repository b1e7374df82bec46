/** A box in viewport CSS pixels. */
export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

const RING_MARGIN = 5;
const COACHMARK_MAX_WIDTH = 340;
const COACHMARK_ASSUMED_HEIGHT = 270;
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

/**
 * Where the coachmark goes in a viewport of the given size: below the target when a card of the
 * assumed height fits there, else above it, never past the window's top or side edges. A card
 * taller than assumed (longer texts, a hint) is held inside the window by its maximum height and
 * scrolls inside rather than running past the bottom edge.
 */
export function coachmarkPlacement(
  target: Box,
  viewportWidth: number,
  viewportHeight: number,
): { top: number; left: number; width: number; maxHeight: number } {
  const width = Math.min(COACHMARK_MAX_WIDTH, viewportWidth - 2 * EDGE);
  const left = Math.min(Math.max(target.left, EDGE), Math.max(EDGE, viewportWidth - width - EDGE));
  const below = target.top + target.height + GAP;
  const top =
    below + COACHMARK_ASSUMED_HEIGHT <= viewportHeight - EDGE
      ? below
      : Math.max(EDGE, target.top - COACHMARK_ASSUMED_HEIGHT - GAP);
  return { top, left, width, maxHeight: Math.max(0, viewportHeight - EDGE - top) };
}
