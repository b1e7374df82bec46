import { useEffect, useRef, useState } from "react";
import { onDragDropEvent, windowScaleFactor, type DragDropEvent } from "../../platform/bridge";
import { subscribeForEffect } from "../../platform/effectSubscription";
import type { PlaybackSlotId } from "../../records/playback";
import { slotAtPosition } from "./dropTarget";

/**
 * Files dropped on the window go into the slot whose picker they land on; while a file is
 * dragged, that slot is the drop target. Only the desktop shell reports drops.
 */
export function useCompareDrops(inShell: boolean, onDrop: (slot: PlaybackSlotId, path: string) => void) {
  const [dropTarget, setDropTarget] = useState<PlaybackSlotId | null>(null);
  const pickers = useRef<Record<PlaybackSlotId, HTMLDivElement | null>>({ a: null, b: null });
  const scaleFactor = useRef(1);
  const latestDrop = useRef(onDrop);
  latestDrop.current = onDrop;

  useEffect(() => {
    if (!inShell) {
      return;
    }
    windowScaleFactor().then(
      (scale) => {
        scaleFactor.current = scale;
      },
      () => undefined,
    );
    const rectOf = (slot: PlaybackSlotId) => pickers.current[slot]?.getBoundingClientRect() ?? null;
    const onEvent = (event: DragDropEvent) => {
      if (event.type === "leave") {
        setDropTarget(null);
        return;
      }
      const slot = slotAtPosition(event.position, scaleFactor.current, { a: rectOf("a"), b: rectOf("b") });
      if (event.type !== "drop") {
        setDropTarget(slot);
        return;
      }
      setDropTarget(null);
      const first = event.paths[0];
      if (slot !== null && first !== undefined) {
        latestDrop.current(slot, first);
      }
    };
    return subscribeForEffect(onDragDropEvent, onEvent);
  }, [inShell]);

  /** Hands each slot's picker element to the drop hit test. */
  const pickerRef = (slot: PlaybackSlotId) => (element: HTMLDivElement | null) => {
    pickers.current[slot] = element;
  };

  return { dropTarget, pickerRef };
}
