import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { useTourTarget } from "./useTourTarget";

// jsdom lays nothing out: the target reports whatever box the test gives it.
let top = 100;
let target: HTMLElement;
let note: Text;

function nextFrame() {
  return act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
}

beforeEach(() => {
  top = 100;
  target = document.createElement("section");
  target.dataset.tour = "projects-start";
  target.className = "entering";
  target.getBoundingClientRect = () => ({ top, left: 40, width: 300, height: 120 }) as DOMRect;
  note = document.createTextNode("one line");
  document.body.append(note, target);
});

afterEach(() => {
  note.remove();
  target.remove();
});

describe("the tour's target box", () => {
  // Each way the target can move without being resized or replaced.
  it.each([
    ["its entry animation ends", () => target.dispatchEvent(new Event("animationend", { bubbles: true }))],
    ["a transition above it ends", () => document.body.dispatchEvent(new Event("transitionend"))],
    ["a class changes the layout", () => target.classList.remove("entering")],
    ["a text above it changes", () => (note.data = "two\nlines")],
  ])("follows the element when %s", async (_case, move) => {
    const { result, unmount } = renderHook(() =>
      useTourTarget({ anchor: "projects-start", progression: "manual", reduceMotion: true, primaryButton: () => null }),
    );
    expect(result.current).toEqual({ top: 100, left: 40, width: 300, height: 120 });
    await nextFrame();

    top = 98.77;
    act(() => {
      move();
    });
    await nextFrame();
    expect(result.current).toEqual({ top: 98.77, left: 40, width: 300, height: 120 });
    unmount();
  });
});
