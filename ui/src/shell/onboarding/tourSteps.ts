import type { CatalogKey } from "../../i18n/translate";
import type { ShownSectionId } from "../sections";

/** The introduction a user has finished; the welcome opens while the stored version is lower. */
export const ONBOARDING_VERSION = 5;

export type TourMode = "overview" | "first-track";
export type TourEvent = "file-selected" | "analysis-completed" | "ear-round-completed";
export type TourProgression = "manual" | TourEvent;

export type OnboardingState =
  | null
  | { kind: "welcome" }
  | { kind: "tour"; mode: TourMode; stepIndex: number };

export interface TourStep {
  id: string;
  sectionId: ShownSectionId;
  anchor: string;
  progression: TourProgression;
  titleKey: CatalogKey;
  bodyKey: CatalogKey;
  skipToStepId?: string;
}

type Stem =
  | "start"
  | "check"
  | "checkAction"
  | "compare"
  | "compareAction"
  | "projects"
  | "projectsAction"
  | "projectsCoach"
  | "training"
  | "trainingAction"
  | "tools"
  | "toolsAction"
  | "settings"
  | "settingsAction";
type FirstTrackStem = "start" | "file" | "purpose" | "analyze" | "result" | "next";

const overviewTexts = (stem: Stem) => ({
  titleKey: `onboarding.overview.${stem}Title` as CatalogKey,
  bodyKey: `onboarding.overview.${stem}Body` as CatalogKey,
});
const firstTrackTexts = (stem: FirstTrackStem) => ({
  titleKey: `onboarding.firstTrack.${stem}Title` as CatalogKey,
  bodyKey: `onboarding.firstTrack.${stem}Body` as CatalogKey,
});

const OVERVIEW: readonly TourStep[] = [
  { id: "overview-start", sectionId: "home", anchor: "start-actions", progression: "manual", ...overviewTexts("start") },
  {
    id: "overview-check",
    sectionId: "analyzer",
    anchor: "nav-analyzer",
    progression: "manual",
    ...overviewTexts("check"),
    skipToStepId: "overview-compare",
  },
  {
    id: "overview-check-action",
    sectionId: "analyzer",
    anchor: "check-file",
    progression: "manual",
    ...overviewTexts("checkAction"),
  },
  {
    id: "overview-compare",
    sectionId: "reference",
    anchor: "nav-reference",
    progression: "manual",
    ...overviewTexts("compare"),
    skipToStepId: "overview-projects",
  },
  {
    id: "overview-compare-action",
    sectionId: "reference",
    anchor: "compare-files",
    progression: "manual",
    ...overviewTexts("compareAction"),
  },
  {
    id: "overview-projects",
    sectionId: "projects",
    anchor: "nav-projects",
    progression: "manual",
    ...overviewTexts("projects"),
    skipToStepId: "overview-training",
  },
  {
    id: "overview-projects-action",
    sectionId: "projects",
    anchor: "projects-start",
    progression: "manual",
    ...overviewTexts("projectsAction"),
  },
  {
    id: "overview-projects-coach",
    sectionId: "projects",
    anchor: "projects-start",
    progression: "manual",
    ...overviewTexts("projectsCoach"),
  },
  {
    id: "overview-training",
    sectionId: "training",
    anchor: "nav-training",
    progression: "manual",
    ...overviewTexts("training"),
    skipToStepId: "overview-tools",
  },
  {
    id: "overview-training-action",
    sectionId: "training",
    anchor: "training-demo",
    progression: "ear-round-completed",
    ...overviewTexts("trainingAction"),
  },
  {
    id: "overview-tools",
    sectionId: "bpm",
    anchor: "nav-tools",
    progression: "manual",
    ...overviewTexts("tools"),
    skipToStepId: "overview-settings",
  },
  { id: "overview-tools-action", sectionId: "bpm", anchor: "tools-tabs", progression: "manual", ...overviewTexts("toolsAction") },
  { id: "overview-settings", sectionId: "settings", anchor: "nav-settings", progression: "manual", ...overviewTexts("settings") },
  {
    id: "overview-settings-action",
    sectionId: "settings",
    anchor: "settings-preferences",
    progression: "manual",
    ...overviewTexts("settingsAction"),
  },
];

const FIRST_TRACK: readonly TourStep[] = [
  { id: "first-track-start", sectionId: "home", anchor: "start-check", progression: "manual", ...firstTrackTexts("start") },
  {
    id: "first-track-file",
    sectionId: "analyzer",
    anchor: "check-file",
    progression: "file-selected",
    ...firstTrackTexts("file"),
    skipToStepId: "first-track-compare",
  },
  {
    id: "first-track-purpose",
    sectionId: "analyzer",
    anchor: "check-purpose",
    progression: "manual",
    ...firstTrackTexts("purpose"),
  },
  {
    id: "first-track-analyze",
    sectionId: "analyzer",
    anchor: "check-analyze",
    progression: "analysis-completed",
    ...firstTrackTexts("analyze"),
    skipToStepId: "first-track-compare",
  },
  { id: "first-track-result", sectionId: "analyzer", anchor: "check-result", progression: "manual", ...firstTrackTexts("result") },
  { id: "first-track-next", sectionId: "analyzer", anchor: "check-next", progression: "manual", ...firstTrackTexts("next") },
  {
    id: "first-track-compare",
    sectionId: "reference",
    anchor: "compare-files",
    progression: "manual",
    ...overviewTexts("compareAction"),
  },
  {
    id: "first-track-projects",
    sectionId: "projects",
    anchor: "projects-start",
    progression: "manual",
    ...overviewTexts("projectsAction"),
  },
  {
    id: "first-track-projects-coach",
    sectionId: "projects",
    anchor: "projects-start",
    progression: "manual",
    ...overviewTexts("projectsCoach"),
  },
  {
    id: "first-track-training",
    sectionId: "training",
    anchor: "training-demo",
    progression: "ear-round-completed",
    ...overviewTexts("trainingAction"),
  },
  { id: "first-track-tools", sectionId: "bpm", anchor: "tools-tabs", progression: "manual", ...overviewTexts("toolsAction") },
  {
    id: "first-track-settings",
    sectionId: "settings",
    anchor: "settings-preferences",
    progression: "manual",
    ...overviewTexts("settingsAction"),
  },
];

export function tourSteps(mode: TourMode): readonly TourStep[] {
  return mode === "overview" ? OVERVIEW : FIRST_TRACK;
}

type TourState = Extract<OnboardingState, { kind: "tour" }>;

/** The step at the state's index, or the mode's first step when the index lies outside. */
export function currentTourStep(state: TourState): TourStep {
  const steps = tourSteps(state.mode);
  return steps[state.stepIndex] ?? (steps[0] as TourStep);
}

export function isLastStep(state: TourState): boolean {
  return state.stepIndex >= tourSteps(state.mode).length - 1;
}

/** Back is offered on manual steps after the first, except where the way back leads into a check. */
export function canGoBack(state: TourState): boolean {
  if (state.stepIndex <= 0 || currentTourStep(state).progression !== "manual") {
    return false;
  }
  return !(state.mode === "first-track" && (state.stepIndex === 4 || state.stepIndex === 6));
}

/** Next on a tour: "end" on the last step, else the following step. */
export function nextTourState(state: OnboardingState): OnboardingState | "end" {
  if (state?.kind !== "tour") {
    return state;
  }
  return isLastStep(state) ? "end" : { ...state, stepIndex: state.stepIndex + 1 };
}

export function previousTourState(state: OnboardingState): OnboardingState {
  if (state?.kind !== "tour" || state.stepIndex === 0) {
    return state;
  }
  return { ...state, stepIndex: state.stepIndex - 1 };
}

export function skipTourSection(state: OnboardingState): OnboardingState {
  if (state?.kind !== "tour") {
    return state;
  }
  const target = currentTourStep(state).skipToStepId;
  const index = target === undefined ? -1 : tourSteps(state.mode).findIndex((step) => step.id === target);
  return index < 0 ? state : { ...state, stepIndex: index };
}

/** An event moves only the step that waits for it; anything else is dropped, never kept for later. */
export function advanceTourOnEvent(state: OnboardingState, event: TourEvent): OnboardingState {
  if (state?.kind !== "tour" || currentTourStep(state).progression !== event || isLastStep(state)) {
    return state;
  }
  return { ...state, stepIndex: state.stepIndex + 1 };
}

/**
 * The first-track tour's first step rings Start's check card: pressing that card opens Track
 * Check with its file dialog, so the tour goes on to the step that waits for the chosen file
 * instead of pulling the user back to Start.
 */
export function advanceTourOnCheckRequest(state: OnboardingState): OnboardingState {
  if (state?.kind !== "tour" || currentTourStep(state).id !== "first-track-start") {
    return state;
  }
  return { ...state, stepIndex: state.stepIndex + 1 };
}
