import { describe, expect, it } from "vitest";
import { hasTranslation } from "../../i18n/translate";
import { coachmarkPlacement, revealTop, ringBox } from "./coachmarkGeometry";
import {
  advanceTourOnCheckRequest,
  advanceTourOnEvent,
  canGoBack,
  currentTourStep,
  nextTourState,
  previousTourState,
  skipTourSection,
  tourSteps,
  type TourMode,
} from "./tourSteps";

const at = (mode: TourMode, stepIndex: number) => ({ kind: "tour" as const, mode, stepIndex });
const stepId = (state: ReturnType<typeof at> | unknown) =>
  (state as { kind?: string }).kind === "tour" ? currentTourStep(state as ReturnType<typeof at>).id : state;

describe("tour steps", () => {
  it("has 14 overview and 12 first-track steps whose texts all exist", () => {
    expect(tourSteps("overview")).toHaveLength(14);
    expect(tourSteps("first-track")).toHaveLength(12);
    for (const step of [...tourSteps("overview"), ...tourSteps("first-track")]) {
      expect(hasTranslation(step.titleKey) && hasTranslation(step.bodyKey)).toBe(true);
    }
    expect(currentTourStep(at("overview", 99)).id).toBe("overview-start");
  });

  it("moves on, back and by section, ending after the last step", () => {
    expect(stepId(nextTourState(at("overview", 0)))).toBe("overview-check");
    expect(nextTourState(at("overview", 13))).toBe("end");
    expect(nextTourState(at("first-track", 11))).toBe("end");
    expect(stepId(previousTourState(at("overview", 2)))).toBe("overview-check");
    expect(previousTourState(at("overview", 0))).toEqual(at("overview", 0));
    expect(stepId(skipTourSection(at("overview", 1)))).toBe("overview-compare");
    expect(stepId(skipTourSection(at("first-track", 1)))).toBe("first-track-compare");
    expect(stepId(skipTourSection(at("first-track", 3)))).toBe("first-track-compare");
    expect(skipTourSection(at("overview", 0))).toEqual(at("overview", 0));
    expect(nextTourState({ kind: "welcome" })).toEqual({ kind: "welcome" });
  });

  it.each([
    ["overview", 0, false],
    ["overview", 1, true],
    ["overview", 9, false], // waits for the listening round
    ["first-track", 1, false], // waits for a file
    ["first-track", 3, false], // waits for the check
    ["first-track", 4, false], // the result: back would repeat the check
    ["first-track", 5, true],
    ["first-track", 6, false], // Compare: back would return into the finished check
    ["first-track", 7, true],
  ] as const)("%s step %i offers Back: %s", (mode, index, expected) => {
    expect(canGoBack(at(mode, index))).toBe(expected);
  });

  it("advances only the step that waits for the event; other events are lost", () => {
    expect(stepId(advanceTourOnEvent(at("first-track", 1), "file-selected"))).toBe("first-track-purpose");
    // A file chosen during the purpose step is not kept for the analyze step.
    const purpose = advanceTourOnEvent(at("first-track", 2), "file-selected");
    expect(stepId(purpose)).toBe("first-track-purpose");
    expect(stepId(advanceTourOnEvent(purpose, "analysis-completed"))).toBe("first-track-purpose");
    expect(stepId(advanceTourOnEvent(at("first-track", 3), "analysis-completed"))).toBe("first-track-result");
    expect(stepId(advanceTourOnEvent(at("overview", 9), "ear-round-completed"))).toBe("overview-tools");
    expect(advanceTourOnEvent(null, "file-selected")).toBeNull();
    expect(advanceTourOnEvent({ kind: "welcome" }, "file-selected")).toEqual({ kind: "welcome" });
  });

  it("goes on to the file step when Start's check card is pressed on the first-track start step only", () => {
    expect(stepId(advanceTourOnCheckRequest(at("first-track", 0)))).toBe("first-track-file");
    expect(advanceTourOnCheckRequest(at("first-track", 1))).toEqual(at("first-track", 1));
    expect(advanceTourOnCheckRequest(at("overview", 0))).toEqual(at("overview", 0));
    expect(advanceTourOnCheckRequest(null)).toBeNull();
  });

});

describe("coachmark geometry", () => {
  it("rings the target 5 px outside its box", () => {
    expect(ringBox({ top: 100, left: 40, width: 200, height: 30 })).toEqual({ top: 95, left: 35, width: 210, height: 40 });
  });

  it.each([
    // target box, viewport, card height, placement
    ["below a target with room", { top: 100, left: 40, width: 200, height: 30 }, [1120, 720], 270, { top: 142, left: 40, maxHeight: 570 }],
    ["above a target near the bottom", { top: 600, left: 40, width: 200, height: 40 }, [1120, 720], 270, { top: 318, left: 40, maxHeight: 394 }],
    ["kept off the left edge", { top: 100, left: -30, width: 200, height: 30 }, [1120, 720], 270, { top: 142, left: 8, maxHeight: 570 }],
    ["kept off the right edge", { top: 100, left: 1000, width: 100, height: 30 }, [1120, 720], 270, { top: 142, left: 772, maxHeight: 570 }],
    ["narrowed in a narrow view", { top: 10, left: 200, width: 100, height: 30 }, [300, 720], 270, { top: 52, left: 8, maxHeight: 660 }],
    ["exactly fitting below", { top: 100, left: 40, width: 10, height: 30 }, [1120, 420], 270, { top: 142, left: 40, maxHeight: 270 }],
    // A card measured taller than assumed goes above, where it fits, rather than below.
    ["a tall card above", { top: 360, left: 40, width: 200, height: 40 }, [1120, 720], 320, { top: 28, left: 40, maxHeight: 684 }],
    // No room above or below: beside the target, level with it while the window allows.
    ["to the right of a tall target", { top: 200, left: 40, width: 200, height: 400 }, [1120, 720], 270, { top: 200, left: 252, maxHeight: 512 }],
    // Check Track near the window's bottom right corner, where the card used to lie over it.
    ["above a button at the right edge", { top: 439, left: 947, width: 151, height: 37 }, [1120, 720], 324, { top: 103, left: 772, maxHeight: 609 }],
    ["to the left of a tall target at the right", { top: 200, left: 700, width: 400, height: 300 }, [1120, 720], 270, { top: 200, left: 348, maxHeight: 512 }],
  ])("%s", (_name, target, [width, height], card, expected) => {
    const placement = coachmarkPlacement(target, width!, height!, card);
    expect(placement).toEqual({ ...expected, width: Math.min(340, width! - 16), clear: true });
  });

  it("hides as little as it can of a target that fills the window", () => {
    const placement = coachmarkPlacement({ top: 60, left: 100, width: 780, height: 900 }, 900, 600, 300);
    expect(placement.clear).toBe(false);
    expect(placement.left).toBe(8);
  });

  it("narrows to the left of a wide block that leaves no other room, over the sidebar", () => {
    const placement = coachmarkPlacement({ top: 80, left: 242, width: 636, height: 700 }, 900, 600, 300);
    expect(placement).toEqual({ top: 132, left: 8, width: 222, maxHeight: 460, clear: true, narrow: true });
  });

  it.each([
    // target box, wanted top edge: centred when the card then has a place, else at the top
    ["a button centred", { top: 900, left: 952, width: 141, height: 37 }, 371.5],
    ["a wide block at the top, the card below it", { top: 900, left: 250, width: 850, height: 250 }, 78],
    ["a block taller than the view at its top", { top: 900, left: 250, width: 850, height: 800 }, 78],
  ])("scrolls %s", (_name, target, wanted) => {
    expect(revealTop(target, 60, 720, 1120, 720, 270)).toBe(wanted);
  });
});
