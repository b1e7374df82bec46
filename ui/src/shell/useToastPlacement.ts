import { useLayoutEffect, useState, type RefObject } from "react";

/** The toast's distance from the window's bottom edge and the free space kept above it. */
const TOAST_BOTTOM = 24;
const TOAST_GAP = 12;
const CONTROLS = "button:not(:disabled), select:not(:disabled), input:not(:disabled), textarea:not(:disabled), summary, a[href]";

/**
 * Where the status toast stands, tried in this order so the page never moves for it:
 * - `corner`: the window's bottom right corner, when no control of the workspace can lie under it
 *   at any scroll position;
 * - `sidebar`: the free stretch of the sidebar above its footer, when the toast fits there;
 * - `reserve`: the bottom right corner with the workspace ending above it (the only place that
 *   moves the page, for a window too small for the other two).
 */
export type ToastSpot = "corner" | "sidebar" | "reserve";

export interface ToastPlacement {
  spot: ToastSpot;
  /** The workspace's free strip under the toast, for `reserve`. */
  reserve: number;
  /** The toast's distance from the window's bottom edge, for `sidebar`. */
  sidebarBottom: number;
}

type Box = Pick<DOMRect, "left" | "right" | "top" | "bottom">;

const meetsAcross = (a: Box, b: Box) => a.left < b.right && a.right > b.left;

/** Whether a control of the scrolling body passes under the box at some scroll position. */
function controlPassesUnder(body: HTMLElement, box: Box): boolean {
  const scrolled = body.scrollTop;
  const end = Math.max(0, body.scrollHeight - body.clientHeight);
  return [...body.querySelectorAll<HTMLElement>(CONTROLS)].some((control) => {
    if (control.getClientRects().length === 0) {
      return false;
    }
    const rect = control.getBoundingClientRect();
    // Scrolled to s, the control stands (s - scrolled) higher than now.
    return meetsAcross(rect, box) && rect.top + scrolled - end < box.bottom && rect.bottom + scrolled > box.top;
  });
}

/** The free stretch of the sidebar between its last group and its footer, or null. */
function sidebarRoom(frame: HTMLElement): { top: number; bottom: number } | null {
  const sidebar = frame.querySelector<HTMLElement>(".sidebar");
  const footer = sidebar?.querySelector<HTMLElement>(".sidebar-footer");
  const last = footer?.previousElementSibling;
  if (!sidebar || !footer || !last) {
    return null;
  }
  return { top: last.getBoundingClientRect().bottom + TOAST_GAP, bottom: footer.getBoundingClientRect().top - TOAST_GAP };
}

/**
 * Chooses the toast's place each time a new one is shown and whenever its size changes, trying
 * the places in order; null while no toast is shown.
 */
export function useToastPlacement(frame: RefObject<HTMLElement | null>, toastKey: number | null): ToastPlacement | null {
  const [placement, setPlacement] = useState<ToastPlacement | null>(null);
  useLayoutEffect(() => {
    const root = frame.current;
    const toast = toastKey === null ? null : root?.querySelector<HTMLElement>(".ui-toast");
    if (!root || !toast) {
      setPlacement(null);
      return;
    }
    let spot: ToastSpot = "corner";
    let frameId = 0;
    const choose = () => {
      const before = spot;
      const body = root.querySelector<HTMLElement>(".workspace-body");
      const room = sidebarRoom(root);
      // Measured with a margin: the toast slides a few pixels as it enters.
      const shown = toast.getBoundingClientRect();
      const rect: Box = {
        left: shown.left - TOAST_GAP,
        right: shown.right + TOAST_GAP,
        top: shown.top - TOAST_GAP,
        bottom: shown.bottom + TOAST_GAP,
      };
      const sidebarBottom = room ? window.innerHeight - room.bottom : TOAST_BOTTOM;
      if (spot === "corner" && body && controlPassesUnder(body, rect)) {
        spot = "sidebar";
      } else if (spot === "sidebar" && (!room || shown.top < room.top)) {
        spot = "reserve";
      }
      const reserve = Math.ceil(shown.height) + TOAST_BOTTOM + TOAST_GAP;
      setPlacement((previous) =>
        previous?.spot === spot && previous.reserve === reserve && previous.sidebarBottom === sidebarBottom
          ? previous
          : { spot, reserve, sidebarBottom },
      );
      // Moved to the sidebar, the toast is measured again where it now stands.
      if (spot !== before) {
        frameId = requestAnimationFrame(choose);
      }
    };
    choose();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(choose);
    observer?.observe(toast);
    // The workspace may change under a toast already shown (a file's details arrive after its
    // status), and a smaller window brings controls under a corner that was free: either way the
    // places are weighed again.
    let pending = 0;
    const weighAgain = () => {
      cancelAnimationFrame(pending);
      pending = requestAnimationFrame(choose);
    };
    const body = root.querySelector<HTMLElement>(".workspace-body");
    const watcher = typeof MutationObserver === "undefined" || !body ? null : new MutationObserver(weighAgain);
    if (watcher && body) {
      watcher.observe(body, {
        childList: true,
        subtree: true,
        attributes: true,
        attributeFilter: ["disabled", "open", "hidden"],
      });
    }
    window.addEventListener("resize", weighAgain);
    // Layout can change without a mutation (fonts, images, scroll room): a toast lives a few
    // seconds, so a few more looks cost little.
    const looks = window.setInterval(weighAgain, 250);
    return () => {
      cancelAnimationFrame(frameId);
      cancelAnimationFrame(pending);
      observer?.disconnect();
      watcher?.disconnect();
      window.removeEventListener("resize", weighAgain);
      window.clearInterval(looks);
    };
  }, [frame, toastKey]);
  return placement;
}
