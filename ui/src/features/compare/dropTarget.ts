// Which file picker a dragged file is over.
import type { PlaybackSlotId } from "../../records/playback";

export interface PhysicalPosition {
  x: number;
  y: number;
}

export interface PickerRect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * The shell reports positions in physical pixels; the page lays out in logical ones. A is tested
 * first and edges count as inside.
 */
export function slotAtPosition(
  position: PhysicalPosition | null | undefined,
  scaleFactor: number,
  pickers: Readonly<Record<PlaybackSlotId, PickerRect | null>>,
): PlaybackSlotId | null {
  if (!position || !Number.isFinite(position.x) || !Number.isFinite(position.y)) {
    return null;
  }
  const scale = Number.isFinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1;
  const x = position.x / scale;
  const y = position.y / scale;
  for (const slot of ["a", "b"] as const) {
    const rect = pickers[slot];
    if (rect && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom) {
      return slot;
    }
  }
  return null;
}
