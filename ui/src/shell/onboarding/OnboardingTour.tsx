import { AudioWaveform, ChevronLeft, X } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { Button, IconButton } from "../../components/UiKit";
import { useT } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import { trapTabKey } from "../focusTrap";
import { COACHMARK_ASSUMED_HEIGHT, coachmarkPlacement, ringBox } from "./coachmarkGeometry";
import { OnboardingRoute } from "./OnboardingRoute";
import {
  canGoBack,
  currentTourStep,
  isLastStep,
  tourSteps,
  type OnboardingState,
  type TourProgression,
} from "./tourSteps";
import { useTourTarget } from "./useTourTarget";

/** How long a waiting step looks for its element before the tour moves on without it. */
export const MISSING_TARGET_GRACE_MS = 1500;

export interface OnboardingTourProps {
  state: Exclude<OnboardingState, null>;
  reduceMotion: boolean;
  /** The shell's current status message; a step waiting for an action repeats it, since the card may cover where it appeared. */
  notice?: string | null;
  onStartFirstTrack: () => void;
  onStartOverview: () => void;
  onNext: () => void;
  onBack: () => void;
  onSkip: () => void;
  onClose: () => void;
}

const HINTS: Record<Exclude<TourProgression, "manual">, CatalogKey> = {
  "file-selected": "onboarding.chooseFileHint",
  "analysis-completed": "onboarding.runAnalysisHint",
  "ear-round-completed": "onboarding.earRoundHint",
};

export function OnboardingTour(props: OnboardingTourProps) {
  const { onClose } = props;
  // Escape ends the introduction from anywhere while it is shown.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        onClose();
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [onClose]);

  return props.state.kind === "welcome" ? <WelcomeDialog {...props} /> : <TourLayer {...props} state={props.state} />;
}

function WelcomeDialog({ onStartFirstTrack, onStartOverview, onClose }: OnboardingTourProps) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const primaryRef = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    primaryRef.current?.focus();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Tab" && dialogRef.current) {
        trapTabKey(event, dialogRef.current);
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);

  const t = useT();
  return (
    <div className="onboarding-welcome-overlay">
      <div
        ref={dialogRef}
        className="onboarding-welcome"
        role="dialog"
        aria-modal="true"
        aria-labelledby="onboarding-welcome-title"
        aria-describedby="onboarding-welcome-body"
      >
        <span className="onboarding-welcome-mark" aria-hidden="true">
          <AudioWaveform size={22} />
        </span>
        <IconButton variant="ghost" className="onboarding-close" aria-label={t("onboarding.close")} onClick={onClose}>
          <X size={17} aria-hidden="true" />
        </IconButton>
        <div className="onboarding-welcome-copy">
          <span className="onboarding-eyebrow">{t("onboarding.eyebrow")}</span>
          <h2 id="onboarding-welcome-title">{t("onboarding.welcomeTitle")}</h2>
          <p id="onboarding-welcome-body">{t("onboarding.welcomeBody")}</p>
        </div>
        <OnboardingRoute active="home" compact={false} />
        <div className="onboarding-welcome-actions">
          <Button ref={primaryRef} variant="primary" onClick={onStartFirstTrack}>
            {t("onboarding.checkFirstTrack")}
          </Button>
          <Button variant="secondary" onClick={onStartOverview}>
            {t("onboarding.quickOverview")}
          </Button>
          <Button variant="ghost" onClick={onClose}>
            {t("onboarding.skip")}
          </Button>
        </div>
      </div>
    </div>
  );
}

function naturalHeight(card: HTMLElement | null): number | null {
  const content = card?.querySelector(".onboarding-coachmark-content");
  if (!card || card.offsetHeight === 0) {
    return null;
  }
  return card.offsetHeight + (content ? content.scrollHeight - content.clientHeight : 0);
}

function TourLayer({
  state,
  reduceMotion,
  notice,
  onNext,
  onBack,
  onSkip,
  onClose,
}: OnboardingTourProps & { state: Extract<OnboardingState, { kind: "tour" }> }) {
  const step = currentTourStep(state);
  const total = tourSteps(state.mode).length;
  const primaryRef = useRef<HTMLButtonElement>(null);
  const cardRef = useRef<HTMLDivElement>(null);
  const [cardHeight, setCardHeight] = useState(COACHMARK_ASSUMED_HEIGHT);
  const box = useTourTarget({
    anchor: step.anchor,
    progression: step.progression,
    reduceMotion,
    primaryButton: () => primaryRef.current,
    cardHeight: () => naturalHeight(cardRef.current) ?? cardHeight,
  });

  // The card's height with its whole text shown, even while a maximum height holds it in: its
  // place is chosen for that height.
  useLayoutEffect(() => {
    const height = naturalHeight(cardRef.current);
    if (height !== null && height !== cardHeight) {
      setCardHeight(height);
    }
  });

  // A step that waits for an event on an element the page does not show would have no way on.
  const waiting = step.progression !== "manual";
  useEffect(() => {
    if (!waiting || box !== null) {
      return;
    }
    const timer = window.setTimeout(onNext, MISSING_TARGET_GRACE_MS);
    return () => window.clearTimeout(timer);
  }, [waiting, box, onNext, step.id]);

  const t = useT();
  const placement = box ? coachmarkPlacement(box, window.innerWidth, window.innerHeight, cardHeight) : null;
  const ring = box ? ringBox(box) : null;
  const percent = ((state.stepIndex + 1) / total) * 100;

  return (
    <div className="onboarding-tour-layer" aria-live="polite">
      {ring ? (
        <div
          className="onboarding-target-ring"
          aria-hidden="true"
          style={{ top: ring.top, left: ring.left, width: ring.width, height: ring.height }}
        />
      ) : (
        <div className="onboarding-tour-scrim" aria-hidden="true" />
      )}
      <div
        ref={cardRef}
        className="onboarding-coachmark"
        role="dialog"
        aria-labelledby="onboarding-step-title"
        aria-describedby="onboarding-step-description"
        data-centered={placement ? undefined : "true"}
        data-narrow={placement?.narrow ? "true" : undefined}
        style={
          placement
            ? { top: placement.top, left: placement.left, width: placement.width, maxHeight: placement.maxHeight }
            : undefined
        }
      >
        <div className="onboarding-coachmark-heading">
          <h2>{t("onboarding.progress", { current: state.stepIndex + 1, total })}</h2>
          <IconButton variant="ghost" aria-label={t("onboarding.close")} onClick={onClose}>
            <X size={16} aria-hidden="true" />
          </IconButton>
        </div>
        <div className="onboarding-step-progress" aria-hidden="true">
          <span style={{ width: `${percent}%` }} />
        </div>
        <OnboardingRoute active={step.sectionId} compact />
        <div key={`${state.mode}-${step.id}`} className="onboarding-coachmark-content">
          <h3 id="onboarding-step-title">{t(step.titleKey)}</h3>
          <p id="onboarding-step-description">{t(step.bodyKey)}</p>
          {waiting ? (
            <p className="onboarding-action-hint" role="status">
              {t(HINTS[step.progression as Exclude<TourProgression, "manual">])}
            </p>
          ) : null}
          {waiting && notice ? <p className="onboarding-action-notice">{notice}</p> : null}
        </div>
        <div className="onboarding-coachmark-actions">
          {canGoBack(state) ? (
            <Button variant="ghost" onClick={onBack}>
              <ChevronLeft size={16} aria-hidden="true" />
              {t("onboarding.back")}
            </Button>
          ) : (
            <span aria-hidden="true" />
          )}
          <div className="onboarding-coachmark-forward-actions">
            {step.skipToStepId !== undefined ? (
              <Button variant="ghost" onClick={onSkip}>
                {t("onboarding.skipSection")}
              </Button>
            ) : null}
            {waiting ? null : (
              <Button ref={primaryRef} variant="primary" onClick={onNext}>
                {t(isLastStep(state) ? "onboarding.done" : "onboarding.next")}
              </Button>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
