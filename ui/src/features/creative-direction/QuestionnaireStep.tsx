// One step of the guided questionnaire: the question, its options, the suggestion from the other
// answers and, for rhythms, a preview of each groove.
import { Check, LoaderCircle, Play, Sparkles, Square } from "lucide-react";
import type { Ref } from "react";
import { Button, InlineStatus } from "../../components/UiKit";
import type { CreativeFacet } from "./catalogTypes";
import { localizedText, translateCreative } from "./creativeCopy";
import type { FacetSelection } from "./facetSelection";
import { guidedSuggestion } from "./guidedSuggestion";
import { OptionGraphic } from "./OptionGraphic";
import { CreativeQuestionnaire } from "./questionnaire";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

/** Steps in the order they are asked: contexts come before instruments. */
export const STEP_FACETS: readonly CreativeFacet[] = [
  "moods",
  "energies",
  "grooves",
  "densities",
  "vocals",
  "contexts",
  "instruments",
];

/** The guided flow takes one option everywhere except in instruments. */
export function guidedMaximum(facet: CreativeFacet): number {
  return facet === "instruments" ? CreativeQuestionnaire.instruments.maxSelections : 1;
}

export interface QuestionnaireStepProps {
  stepIndex: number;
  selection: FacetSelection;
  headingRef: Ref<HTMLHeadingElement>;
  playingGroove: string | null;
  previewError: boolean;
  disabled: boolean;
  /** The results are being ranked: the last step's button shows it is working. */
  moving?: boolean;
  onToggleOption: (facet: CreativeFacet, optionId: string) => void;
  onUseSuggestion: (facet: CreativeFacet, optionIds: readonly string[]) => void;
  onTogglePreview: (grooveId: string) => void;
  onBack: () => void;
  onNext: () => void;
}

export function QuestionnaireStep({
  stepIndex,
  selection,
  headingRef,
  playingGroove,
  previewError,
  disabled,
  moving = false,
  onToggleOption,
  onUseSuggestion,
  onTogglePreview,
  onBack,
  onNext,
}: QuestionnaireStepProps) {
  const language = useLanguage();
  const t = useTranslator(translateCreative);
  const facet = STEP_FACETS[stepIndex] ?? "moods";
  const question = CreativeQuestionnaire[facet];
  const selected = selection[facet];
  const maximum = guidedMaximum(facet);
  const full = facet === "instruments" && selected.length >= maximum;
  const suggestion = guidedSuggestion(selection, facet);
  const suggested = new Set(suggestion?.optionIds ?? []);
  const labelOf = (id: string) => {
    const option = question.options.find((entry) => entry.id === id);
    return option ? localizedText(language, option.label) : id;
  };
  const canContinue = selected.length >= question.minSelections && selected.length <= question.maxSelections;
  const last = stepIndex === STEP_FACETS.length - 1;

  return (
    <div className="creative-questionnaire">
      <header className="creative-header">
        <div>
          <p className="creative-eyebrow">
            {t("creative.progress", { current: stepIndex + 1, total: STEP_FACETS.length })}
          </p>
          <h2 ref={headingRef} tabIndex={-1}>
            {localizedText(language, question.question)}
          </h2>
          <p className="creative-muted">{localizedText(language, question.hint)}</p>
        </div>
        <p className="creative-selection-rule">
          {maximum === 1
            ? t("creative.selection.single")
            : t("creative.selection.multi", { min: question.minSelections, max: maximum })}
          {maximum > 1 ? (
            <span className="creative-muted">
              {" · "}
              {t("creative.selection.count", { count: selected.length, max: maximum })}
            </span>
          ) : null}
        </p>
      </header>

      {suggestion !== null ? (
        <div className="creative-suggestion">
          <Sparkles aria-hidden="true" />
          <div>
            <strong>
              {t("creative.selection.assist", {
                direction: localizedText(language, suggestion.direction.name),
              })}
            </strong>
            <span className="creative-muted">{suggestion.optionIds.map(labelOf).join(" · ")}</span>
          </div>
          <Button variant="ghost" disabled={disabled} onClick={() => onUseSuggestion(facet, suggestion.optionIds)}>
            {t("creative.selection.useSuggestion")}
          </Button>
        </div>
      ) : null}

      <ul className="creative-options" data-facet={facet}>
        {question.options.map((option) => {
          const isSelected = selected.includes(option.id);
          const isPlaying = playingGroove === option.id;
          return (
            <li key={option.id} className="creative-option" data-selected={isSelected}>
              <button
                type="button"
                className="creative-option__choice"
                aria-pressed={isSelected}
                disabled={disabled || (full && !isSelected)}
                onClick={() => onToggleOption(facet, option.id)}
              >
                <OptionGraphic facet={facet} optionId={option.id} />
                <span className="creative-option__text">
                  <strong>{localizedText(language, option.label)}</strong>
                  <span className="creative-muted">{localizedText(language, option.description)}</span>
                  {suggested.has(option.id) ? (
                    <span className="creative-option__recommended">
                      {t("creative.selection.recommended")}
                    </span>
                  ) : null}
                </span>
                {isSelected ? <Check className="creative-option__check" aria-hidden="true" /> : null}
              </button>
              {facet === "grooves" ? (
                <Button
                  variant="ghost"
                  className="creative-option__preview"
                  aria-label={`${t(isPlaying ? "creative.rhythm.stop" : "creative.rhythm.play")}: ${localizedText(language, option.label)}`}
                  aria-pressed={isPlaying}
                  onClick={() => onTogglePreview(option.id)}
                >
                  {isPlaying ? <Square aria-hidden="true" /> : <Play aria-hidden="true" />}
                  {t(isPlaying ? "creative.rhythm.stop" : "creative.rhythm.play")}
                </Button>
              ) : null}
            </li>
          );
        })}
      </ul>
      {facet === "grooves" && previewError ? (
        <InlineStatus tone="warning">{t("creative.rhythm.error")}</InlineStatus>
      ) : null}

      <footer className="creative-footer">
        <Button onClick={onBack} disabled={disabled}>
          {t("creative.back")}
        </Button>
        <Button
          variant="primary"
          disabled={disabled || moving || !canContinue}
          aria-busy={moving || undefined}
          onClick={onNext}
        >
          {moving ? <LoaderCircle className="ui-spinner" aria-hidden="true" size={16} /> : null}
          {t(last ? "creative.showResults" : "creative.next")}
        </Button>
      </footer>
    </div>
  );
}
