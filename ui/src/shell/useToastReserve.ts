import { useLayoutEffect, useState, type RefObject } from "react";

/** The toast's distance from the window's bottom edge and the free space kept above it. */
const TOAST_BOTTOM = 24;
const TOAST_GAP = 12;

/**
 * The height the workspace keeps free at the bottom of the window while the status toast is
 * shown, so the toast lies over that strip and never over a control of the workspace; null
 * while no toast is shown. Follows the toast's own height as its message wraps.
 */
export function useToastReserve(frame: RefObject<HTMLElement | null>, toastKey: number | null): number | null {
  const [reserve, setReserve] = useState<number | null>(null);
  useLayoutEffect(() => {
    const toast = toastKey === null ? null : frame.current?.querySelector<HTMLElement>(".ui-toast");
    if (!toast) {
      setReserve(null);
      return;
    }
    const measure = () => setReserve(Math.ceil(toast.getBoundingClientRect().height) + TOAST_BOTTOM + TOAST_GAP);
    measure();
    if (typeof ResizeObserver === "undefined") {
      return;
    }
    const observer = new ResizeObserver(measure);
    observer.observe(toast);
    return () => observer.disconnect();
  }, [frame, toastKey]);
  return reserve;
}
