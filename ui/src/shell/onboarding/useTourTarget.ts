import { useEffect, useState } from "react";
import { COACHMARK_ASSUMED_HEIGHT, revealTop, type Box } from "./coachmarkGeometry";
import type { TourProgression } from "./tourSteps";

const DESCRIPTION_ID = "onboarding-step-description";
const FOCUSABLE_INSIDE =
  "button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]";

function isFocusableItself(element: Element): boolean {
  return (
    element instanceof HTMLButtonElement ||
    element instanceof HTMLInputElement ||
    element instanceof HTMLSelectElement ||
    element instanceof HTMLTextAreaElement ||
    element.hasAttribute("tabindex")
  );
}

/** Events after which the target may stand elsewhere (listened to in the capture phase). */
const MOVING_EVENTS = [
  "resize",
  "scroll",
  "animationend",
  "animationcancel",
  "transitionend",
  "transitioncancel",
] as const;

export interface TourTargetOptions {
  anchor: string;
  progression: TourProgression;
  reduceMotion: boolean;
  /** Receives focus on manual steps. */
  primaryButton: () => HTMLElement | null;
  /** The coachmark's full height, for choosing where the target is scrolled to. */
  cardHeight?: () => number;
}

function scrollingAncestor(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent !== null; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if ((overflowY === "auto" || overflowY === "scroll") && parent.scrollHeight > parent.clientHeight) {
      return parent;
    }
  }
  return null;
}

/**
 * Scrolls the target into view where the coachmark can stand beside it without hiding it, and a
 * target taller than its scrolling box to that box's top, so its heading and first lines show.
 */
function reveal(element: HTMLElement, cardHeight: number, behavior: ScrollBehavior) {
  const scroller = scrollingAncestor(element);
  if (scroller === null || typeof scroller.scrollTo !== "function") {
    element.scrollIntoView?.({ block: "center", inline: "nearest", behavior });
    return;
  }
  const view = scroller.getBoundingClientRect();
  const rect = element.getBoundingClientRect();
  const wanted = revealTop(
    rect,
    Math.max(view.top, 0),
    Math.min(view.bottom, window.innerHeight),
    window.innerWidth,
    window.innerHeight,
    cardHeight,
  );
  scroller.scrollTo({ top: scroller.scrollTop + rect.top - wanted, behavior });
}

/**
 * Finds the element the step points at by its anchor and keeps its box current: measured now and
 * again on the next animation frame after page changes, resizes, scrolls, size changes of the
 * target and the end of any animation or transition, at most once a frame. The target is marked
 * and described by the step text while it is the target, and gets its own attributes back
 * afterwards.
 */
export function useTourTarget({
  anchor,
  progression,
  reduceMotion,
  primaryButton,
  cardHeight,
}: TourTargetOptions): Box | null {
  const [box, setBox] = useState<Box | null>(null);

  useEffect(() => {
    let target: HTMLElement | null = null;
    let ownDescribedBy: string | null = null;
    let frame = 0;
    let focusFrame = 0;
    const resizeObserver = typeof ResizeObserver === "function" ? new ResizeObserver(() => schedule()) : null;

    const release = () => {
      if (target === null) {
        return;
      }
      if (ownDescribedBy === null) {
        target.removeAttribute("aria-describedby");
      } else {
        target.setAttribute("aria-describedby", ownDescribedBy);
      }
      target.removeAttribute("data-tour-active");
      resizeObserver?.unobserve(target);
      target = null;
    };

    const adopt = (element: HTMLElement) => {
      target = element;
      ownDescribedBy = element.getAttribute("aria-describedby");
      element.setAttribute("aria-describedby", ownDescribedBy ? `${ownDescribedBy} ${DESCRIPTION_ID}` : DESCRIPTION_ID);
      element.setAttribute("data-tour-active", "true");
      resizeObserver?.observe(element);
      reveal(element, cardHeight?.() ?? COACHMARK_ASSUMED_HEIGHT, reduceMotion ? "auto" : "smooth");
      cancelAnimationFrame(focusFrame);
      focusFrame = requestAnimationFrame(() => {
        if (progression === "manual") {
          primaryButton()?.focus();
        } else if (isFocusableItself(element)) {
          element.focus();
        } else {
          element.querySelector<HTMLElement>(FOCUSABLE_INSIDE)?.focus();
        }
      });
    };

    const measure = () => {
      const found = document.querySelector<HTMLElement>(`[data-tour="${anchor}"]`);
      if (found !== target) {
        release();
        if (found !== null) {
          adopt(found);
        }
      }
      if (found === null) {
        setBox(null);
        return;
      }
      const rect = found.getBoundingClientRect();
      setBox((previous) =>
        previous &&
        previous.top === rect.top &&
        previous.left === rect.left &&
        previous.width === rect.width &&
        previous.height === rect.height
          ? previous
          : { top: rect.top, left: rect.left, width: rect.width, height: rect.height },
      );
    };

    function schedule() {
      if (frame === 0) {
        frame = requestAnimationFrame(() => {
          frame = 0;
          measure();
        });
      }
    }

    // A section's entry slides its content into place, and a changed class or text can move the
    // target without resizing it or touching the tree: those count as changes too.
    measure();
    const mutations = new MutationObserver(schedule);
    mutations.observe(document.body, { childList: true, subtree: true, attributes: true, characterData: true });
    for (const name of MOVING_EVENTS) {
      window.addEventListener(name, schedule, true);
    }
    return () => {
      cancelAnimationFrame(frame);
      cancelAnimationFrame(focusFrame);
      mutations.disconnect();
      resizeObserver?.disconnect();
      for (const name of MOVING_EVENTS) {
        window.removeEventListener(name, schedule, true);
      }
      release();
    };
    // primaryButton and cardHeight read refs; the target handling starts over only for these three.
  }, [anchor, progression, reduceMotion]);

  return box;
}
