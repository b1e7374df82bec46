import { describe, expect, it } from "vitest";
import { hasTranslation } from "../../i18n/translate";
import { coachmarkPlacement, ringBox } from "./coachmarkGeometry";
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
    // target box, viewport, placement
    ["below a target with room", { top: 100, left: 40, width: 200, height: 30 }, [1120, 720], { top: 142, left: 40, width: 340, maxHeight: 570 }],
    ["above a target near the bottom", { top: 600, left: 40, width: 200, height: 40 }, [1120, 720], { top: 318, left: 40, width: 340, maxHeight: 394 }],
    ["never above the top edge", { top: 200, left: 40, width: 200, height: 400 }, [1120, 720], { top: 8, left: 40, width: 340, maxHeight: 704 }],
    ["kept off the left edge", { top: 100, left: -30, width: 200, height: 30 }, [1120, 720], { top: 142, left: 8, width: 340, maxHeight: 570 }],
    ["kept off the right edge", { top: 100, left: 1000, width: 100, height: 30 }, [1120, 720], { top: 142, left: 772, width: 340, maxHeight: 570 }],
    ["narrowed in a narrow view", { top: 10, left: 200, width: 100, height: 30 }, [300, 720], { top: 52, left: 8, width: 284, maxHeight: 660 }],
    // Below with the assumed height just fitting: a taller card scrolls inside the 270 px left.
    ["exactly fitting below", { top: 100, left: 40, width: 10, height: 30 }, [1120, 420], { top: 142, left: 40, width: 340, maxHeight: 270 }],
  ])("%s", (_name, target, [width, height], expected) => {
    expect(coachmarkPlacement(target, width!, height!)).toEqual(expected);
  });
});
