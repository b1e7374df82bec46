// Finds a genre direction for a track: a guided questionnaire or a random idea shaped by the taste
// profile, then the recommendation. In project mode every result is saved at once through onSave;
// standalone, results are only reported until the host saves them to a project.
import { Compass, LoaderCircle, Shuffle, X } from "lucide-react";
import { useCallback, useEffect, useRef, useState, useTransition } from "react";
import { Button, IconButton } from "../../components/UiKit";
import { briefFromRecommendation, recommendationFromBrief } from "./briefConversion";
import type { CreativeFacet } from "./catalogTypes";
import type { CreativeBriefDraft } from "../../records/creative";
import { localizedText, translateCreative } from "./creativeCopy";
import { CreativeDirectionResults, type ResultMode } from "./CreativeDirectionResults";
import { DirectionArtwork } from "./DirectionArtwork";
import { findCreativeDirection } from "./directionCatalog";
import { answersFromSelection, emptySelection, selectionFromAnswers, type FacetSelection } from "./facetSelection";
import { MAX_FAVORITES, PreferencesView } from "./PreferencesView";
import { QuestionnaireStep, STEP_FACETS, guidedMaximum } from "./QuestionnaireStep";
import { CreativeQuestionnaire } from "./questionnaire";
import { ideaAnswers, pickIdeaDirection } from "./randomIdea";
import {
  recommendCreativeDirections,
  recommendCreativeDirectionsExcluding,
  type CreativeRecommendation,
} from "./recommendationEngine";
import { playRhythmPreview, type RhythmPreview } from "./rhythmPreview";
import { SaveStatus, type PersistenceMode, type SaveState } from "./SaveStatus";
import {
  clearTasteProfile,
  readTasteProfile,
  writeTasteProfile,
  type CreativePreferenceProfile,
  type Exploration,
} from "./tasteProfile";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

export { CreativeDirectionResults } from "./CreativeDirectionResults";

type View = "intro" | "preferences" | "questionnaire" | "results";

const INTRO_GALLERY = ["trap-drill", "pop", "lofi-chill", "ambient-cinematic"] as const;
const IDEA_DELAY_MS = 720;

export interface CreativeDirectionWorkspaceProps {
  projectName: string;
  initialBrief?: CreativeBriefDraft | null;
  persistenceMode?: PersistenceMode;
  onSave?: (brief: CreativeBriefDraft | null) => Promise<unknown>;
  onBriefChange?: (brief: CreativeBriefDraft | null) => void;
  onRequestSaveToProject?: () => void;
}

function prefersReducedMotion(): boolean {
  try {
    return window.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;
  } catch {
    return false;
  }
}

/** Guided answers keep one value in every facet except instruments. */
function cutToGuided(selection: FacetSelection): FacetSelection {
  const result = { ...selection };
  for (const facet of STEP_FACETS) {
    result[facet] = selection[facet].slice(0, guidedMaximum(facet));
  }
  return result;
}

const afterPaint = () =>
  new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

export function CreativeDirectionWorkspace({
  projectName,
  initialBrief = null,
  persistenceMode = "project",
  onSave,
  onBriefChange,
  onRequestSaveToProject,
}: CreativeDirectionWorkspaceProps) {
  const language = useLanguage();
  const [restored] = useState(() => (initialBrief ? recommendationFromBrief(initialBrief) : null));
  const [view, setView] = useState<View>(restored ? "results" : "intro");
  const [stepIndex, setStepIndex] = useState(0);
  // Ranking the directions for the results takes a moment: Show Directions answers at once meanwhile.
  const [moving, startMoving] = useTransition();
  const [selection, setSelection] = useState<FacetSelection>(() =>
    restored ? selectionFromAnswers(restored.answers) : emptySelection(),
  );
  const [result, setResult] = useState<CreativeRecommendation | null>(restored);
  const [mode, setMode] = useState<ResultMode>("guided");
  const [saveState, setSaveState] = useState<SaveState>(restored ? "saved" : "idle");
  const [profile, setProfile] = useState<CreativePreferenceProfile | null>(() => readTasteProfile());
  const [favorites, setFavorites] = useState<string[]>(() => profile?.favoriteDirectionIds ?? []);
  const [exploration, setExploration] = useState<Exploration>(() => profile?.exploration ?? "balanced");
  const [generating, setGenerating] = useState(false);
  const [playingGroove, setPlayingGroove] = useState<string | null>(null);
  const [previewError, setPreviewError] = useState(false);

  const lastBrief = useRef<CreativeBriefDraft | null>(initialBrief);
  const generatingRef = useRef(false);
  const savingRef = useRef(false);
  const ideaTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const preview = useRef<{ playback: RhythmPreview; timer: ReturnType<typeof setTimeout> } | null>(null);
  // Counts preview requests, so a stop or a newer request cancels one still waiting to open.
  const previewRequest = useRef(0);
  const mounted = useRef(true);
  const headingRef = useRef<HTMLHeadingElement>(null);

  const t = useTranslator(translateCreative);
  const isSaving = saveState === "saving";
  const busy = isSaving || generating;

  const stopPreview = useCallback(() => {
    previewRequest.current += 1;
    const current = preview.current;
    preview.current = null;
    if (current) {
      clearTimeout(current.timer);
      current.playback.stop();
    }
    setPlayingGroove(null);
  }, []);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      if (ideaTimer.current !== null) {
        clearTimeout(ideaTimer.current);
      }
      const current = preview.current;
      preview.current = null;
      if (current) {
        clearTimeout(current.timer);
        current.playback.stop();
      }
    };
  }, []);

  useEffect(() => {
    if (view === "intro") {
      return;
    }
    const frame = requestAnimationFrame(() => {
      const heading = headingRef.current;
      heading?.closest(".creative-direction")?.scrollTo?.({ top: 0, behavior: "instant" });
      heading?.focus({ preventScroll: true });
    });
    return () => cancelAnimationFrame(frame);
  }, [view, stepIndex]);

  const persist = useCallback(
    async (brief: CreativeBriefDraft | null) => {
      lastBrief.current = brief;
      if (persistenceMode === "standalone") {
        onBriefChange?.(brief);
        setSaveState(brief ? "dirty" : "idle");
        return;
      }
      savingRef.current = true;
      setSaveState("saving");
      try {
        if (onSave === undefined) {
          throw new Error("Project save handler is unavailable");
        }
        await onSave(brief);
        if (mounted.current) {
          setSaveState(brief ? "saved" : "idle");
        }
      } catch {
        if (mounted.current) {
          setSaveState("error");
        }
      } finally {
        savingRef.current = false;
      }
    },
    [persistenceMode, onSave, onBriefChange],
  );

  const showResult = (recommendation: CreativeRecommendation, resultMode: ResultMode) => {
    setSelection(selectionFromAnswers(recommendation.answers));
    setResult(recommendation);
    setMode(resultMode);
    setView("results");
    void persist(briefFromRecommendation(recommendation));
  };

  const generateIdea = (withProfile: CreativePreferenceProfile | null, excluded: readonly string[]) => {
    if (generatingRef.current || savingRef.current) {
      return;
    }
    generatingRef.current = true;
    setGenerating(true);
    ideaTimer.current = setTimeout(
      () => {
        ideaTimer.current = null;
        generatingRef.current = false;
        setGenerating(false);
        const direction = pickIdeaDirection(withProfile, excluded, Math.random());
        const answers = ideaAnswers(direction);
        if (answers === null) {
          return;
        }
        const recommendation =
          excluded.length > 0
            ? recommendCreativeDirectionsExcluding(answers, excluded)
            : recommendCreativeDirections(answers);
        showResult(recommendation, "random");
      },
      prefersReducedMotion() ? 0 : IDEA_DELAY_MS,
    );
  };

  const surpriseMe = () => {
    if (profile === null) {
      setFavorites([]);
      setExploration("balanced");
      setView("preferences");
      return;
    }
    generateIdea(profile, []);
  };

  const editTaste = () => {
    const foundation = result?.recommendations[0]?.directionId;
    setFavorites(profile?.favoriteDirectionIds ?? (foundation ? [foundation] : []));
    setExploration(profile?.exploration ?? "balanced");
    setView("preferences");
  };

  const clearTaste = () => {
    clearTasteProfile();
    setProfile(null);
    setFavorites([]);
    setExploration("balanced");
  };

  const saveTasteAndGenerate = () => {
    const next: CreativePreferenceProfile = { version: 1, favoriteDirectionIds: favorites, exploration };
    writeTasteProfile(next);
    setProfile(next);
    generateIdea(next, []);
  };

  const anotherIdea = () => {
    const foundation = result?.recommendations[0]?.directionId;
    if (foundation === undefined) {
      return;
    }
    generateIdea(profile ?? { version: 1, favoriteDirectionIds: [foundation], exploration: "balanced" }, [foundation]);
  };

  const markChanged = () => {
    setSaveState((state) => (state === "saved" || state === "error" ? "dirty" : state));
  };

  const toggleOption = (facet: CreativeFacet, optionId: string) => {
    setSelection((current) => {
      const values = current[facet];
      if (facet !== "instruments") {
        return { ...current, [facet]: [optionId] };
      }
      if (values.includes(optionId)) {
        return { ...current, [facet]: values.filter((id) => id !== optionId) };
      }
      return values.length < guidedMaximum(facet) ? { ...current, [facet]: [...values, optionId] } : current;
    });
    markChanged();
  };

  const useSuggestion = (facet: CreativeFacet, optionIds: readonly string[]) => {
    const known = new Set(CreativeQuestionnaire[facet].options.map((option) => option.id));
    const ids = [...new Set(optionIds.filter((id) => known.has(id)))].slice(0, guidedMaximum(facet));
    if (ids.length === 0) {
      return;
    }
    setSelection((current) => ({ ...current, [facet]: ids }));
    markChanged();
  };

  const togglePreview = (grooveId: string) => {
    const wasPlaying = playingGroove;
    stopPreview();
    if (wasPlaying === grooveId) {
      return;
    }
    const request = previewRequest.current;
    // Opening the audio device can take most of a second on the first play: the button shows the
    // groove playing at once, and the device opens after that is painted.
    setPlayingGroove(grooveId);
    void afterPaint().then(() => {
      if (request !== previewRequest.current || !mounted.current) {
        return;
      }
      try {
        const playback = playRhythmPreview(grooveId);
        const timer = setTimeout(() => {
          preview.current = null;
          setPlayingGroove(null);
        }, playback.durationMs);
        preview.current = { playback, timer };
      } catch {
        setPlayingGroove(null);
        setPreviewError(true);
      }
    });
  };

  const next = () => {
    if (stepIndex < STEP_FACETS.length - 1) {
      setStepIndex(stepIndex + 1);
      return;
    }
    const answers = answersFromSelection(selection, CreativeQuestionnaire);
    if (answers !== null) {
      // The ranking itself runs after Next has shown that it is working.
      startMoving(async () => {
        await afterPaint();
        const recommendation = recommendCreativeDirections(answers);
        startMoving(() => showResult(recommendation, "guided"));
      });
    }
  };

  const back = () => {
    if (stepIndex === 0) {
      setView("intro");
    } else {
      setStepIndex(stepIndex - 1);
    }
  };

  const editAnswers = () => {
    setSelection((current) => cutToGuided(current));
    setStepIndex(0);
    setView("questionnaire");
  };

  const restart = () => {
    if (ideaTimer.current !== null) {
      clearTimeout(ideaTimer.current);
      ideaTimer.current = null;
    }
    generatingRef.current = false;
    setGenerating(false);
    stopPreview();
    setSelection(emptySelection());
    setStepIndex(0);
    setResult(null);
    setMode("guided");
    setView("intro");
    void persist(null);
  };

  const profileNames = (profile?.favoriteDirectionIds ?? [])
    .map((id) => findCreativeDirection(id))
    .filter((direction) => direction !== undefined)
    .map((direction) => localizedText(language, direction.name))
    .join(" · ");

  return (
    <section className="creative-direction" aria-label={t("creative.aria")}>
      {view === "intro" ? (
        <div className="creative-intro">
          <header className="creative-header">
            <div>
              <p className="creative-eyebrow">{t("creative.intro.eyebrow")}</p>
              <h2>
                {persistenceMode === "standalone"
                  ? t("creative.intro.standaloneTitle")
                  : t("creative.intro.title", { project: projectName })}
              </h2>
              <p className="creative-muted">{t("creative.intro.body")}</p>
            </div>
            <SaveStatus
              persistenceMode={persistenceMode}
              saveState={saveState}
              onRetrySave={() => void persist(lastBrief.current)}
            />
          </header>
          <ul className="creative-gallery" aria-hidden="true">
            {INTRO_GALLERY.map((id) => (
              <li key={id}>
                <DirectionArtwork directionId={id} />
                <span>{localizedText(language, findCreativeDirection(id)?.name ?? { en: id, ru: id })}</span>
              </li>
            ))}
          </ul>
          {profile !== null ? (
            <div className="creative-profile">
              <span>{t("creative.profile.summary", { directions: profileNames })}</span>
              <Button variant="ghost" disabled={busy} onClick={editTaste}>
                {t("creative.profile.edit")}
              </Button>
              <IconButton variant="ghost" aria-label={t("creative.profile.clear")} disabled={busy} onClick={clearTaste}>
                <X aria-hidden="true" />
              </IconButton>
            </div>
          ) : null}
          <div className="creative-paths">
            <article className="creative-path">
              <Compass className="creative-path__icon" aria-hidden="true" />
              <h3>{t("creative.intro.guidedTitle")}</h3>
              <p className="creative-muted">{t("creative.intro.guidedBody")}</p>
              <Button
                variant="primary"
                disabled={busy}
                onClick={() => {
                  setStepIndex(0);
                  setView("questionnaire");
                }}
              >
                {t("creative.intro.start")}
              </Button>
            </article>
            <article className="creative-path">
              <Shuffle className="creative-path__icon" aria-hidden="true" />
              <h3>{t("creative.intro.randomTitle")}</h3>
              <p className="creative-muted">{t("creative.intro.randomBody")}</p>
              <Button disabled={busy} onClick={surpriseMe}>
                {generating ? <LoaderCircle className="creative-spin" aria-hidden="true" /> : null}
                {t(generating ? "creative.intro.randomGenerating" : "creative.intro.randomAction")}
              </Button>
            </article>
          </div>
        </div>
      ) : null}

      {view === "preferences" ? (
        <PreferencesView
          headingRef={headingRef}
          favorites={favorites}
          exploration={exploration}
          disabled={busy}
          onToggleFavorite={(id) =>
            setFavorites((current) =>
              current.includes(id)
                ? current.filter((entry) => entry !== id)
                : current.length < MAX_FAVORITES
                  ? [...current, id]
                  : current,
            )
          }
          onExplorationChange={setExploration}
          onBack={() => setView(result ? "results" : "intro")}
          onSave={saveTasteAndGenerate}
        />
      ) : null}

      {view === "questionnaire" ? (
        <QuestionnaireStep
          stepIndex={stepIndex}
          selection={selection}
          headingRef={headingRef}
          playingGroove={playingGroove}
          previewError={previewError}
          disabled={isSaving}
          moving={moving}
          onToggleOption={toggleOption}
          onUseSuggestion={useSuggestion}
          onTogglePreview={togglePreview}
          onBack={back}
          onNext={next}
        />
      ) : null}

      {view === "results" && result !== null ? (
        <CreativeDirectionResults
          result={result}
          mode={mode}
          headingRef={headingRef}
          saveState={saveState}
          persistenceMode={persistenceMode}
          onRetrySave={() => void persist(lastBrief.current)}
          onEdit={editAnswers}
          isGeneratingIdea={generating}
          onReroll={anotherIdea}
          onEditPreferences={editTaste}
          onRequestSaveToProject={persistenceMode === "standalone" ? onRequestSaveToProject : undefined}
          onRestart={restart}
        />
      ) : null}
    </section>
  );
}

export default CreativeDirectionWorkspace;
