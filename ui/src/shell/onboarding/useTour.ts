import { useCallback, useEffect, useState } from "react";
import type { ShownSectionId } from "../sections";
import type { SettingsController } from "../settingsController";
import {
  ONBOARDING_VERSION,
  advanceTourOnCheckRequest,
  advanceTourOnEvent,
  currentTourStep,
  nextTourState,
  previousTourState,
  skipTourSection,
  type OnboardingState,
  type TourEvent,
  type TourMode,
} from "./tourSteps";

export interface TourOptions {
  controller: SettingsController;
  section: ShownSectionId;
  navigateTo: (section: ShownSectionId) => void;
  /** The introduction takes the keyboard: an open command palette closes. */
  closePalette: () => void;
}

/** The introduction's state: the welcome, a tour's step, and what moves them on or ends them. */
export function useTour({ controller, section, navigateTo, closePalette }: TourOptions) {
  const [state, setState] = useState<OnboardingState>(null);
  const step = state?.kind === "tour" ? currentTourStep(state) : null;

  const advance = useCallback((event: TourEvent) => {
    setState((current) => advanceTourOnEvent(current, event));
  }, []);

  const advanceOnCheckRequest = useCallback(() => setState(advanceTourOnCheckRequest), []);

  /** Shown at start-up while the stored introduction is older than this one. */
  const offerIfDue = useCallback(() => {
    if (controller.getSnapshot().onboardingVersion < ONBOARDING_VERSION) {
      setState((current) => current ?? { kind: "welcome" });
    }
  }, [controller]);

  const showWelcome = useCallback(() => {
    closePalette();
    setState({ kind: "welcome" });
  }, [closePalette]);

  const start = useCallback(
    (mode: TourMode) => {
      closePalette();
      navigateTo("home");
      setState({ kind: "tour", mode, stepIndex: 0 });
    },
    [navigateTo, closePalette],
  );

  const end = useCallback(() => {
    setState(null);
    navigateTo("home");
    if (controller.getSnapshot().onboardingVersion < ONBOARDING_VERSION) {
      controller.saveNow({ onboardingVersion: ONBOARDING_VERSION }).catch(() => undefined);
    }
  }, [navigateTo, controller]);

  const next = useCallback(() => {
    const following = nextTourState(state);
    if (following === "end") {
      end();
    } else {
      setState(following);
    }
  }, [state, end]);

  const back = useCallback(() => setState(previousTourState), []);
  const skip = useCallback(() => setState(skipTourSection), []);

  // A tour shows its step's section; leaving it during the step brings the user back.
  const tourSection = step?.sectionId;
  useEffect(() => {
    if (tourSection !== undefined && tourSection !== section) {
      navigateTo(tourSection);
    }
  }, [tourSection, section, navigateTo]);

  return { state, step, advance, advanceOnCheckRequest, offerIfDue, showWelcome, start, end, next, back, skip };
}
