// The recommendation: the foundation with its production brief, two alternatives, the listening
// guide and the actions that lead on.
import { LoaderCircle, RotateCcw, Save, Shuffle, SlidersHorizontal, SquarePen } from "lucide-react";
import type { Ref } from "react";
import { Button, Disclosure } from "../../components/UiKit";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";
import type { Language } from "../../i18n/translate";
import type { CreativeDirection, CreativeFacet } from "./catalogTypes";
import {
  creativeFacetLabel,
  creativeRoleBody,
  creativeRoleLabel,
  creativeStrengthLabel,
  localizedText,
  translateCreative,
} from "./creativeCopy";
import { DirectionArtwork } from "./DirectionArtwork";
import { findCreativeDirection } from "./directionCatalog";
import { ListeningGuide } from "./ListeningGuide";
import type { CreativeRecommendation, DirectionRecommendation } from "./recommendationEngine";
import { SaveStatus, type PersistenceMode, type SaveState } from "./SaveStatus";

export type ResultMode = "guided" | "random";

export interface CreativeDirectionResultsProps {
  result: CreativeRecommendation;
  mode?: ResultMode;
  headingRef?: Ref<HTMLHeadingElement>;
  saveState: SaveState;
  persistenceMode: PersistenceMode;
  onRetrySave: () => void;
  onEdit: () => void;
  isGeneratingIdea: boolean;
  onReroll: () => void;
  onEditPreferences: () => void;
  onRequestSaveToProject?: () => void;
  onRestart: () => void;
}

function subgenreName(language: Language, direction: CreativeDirection, subgenreId: string | null): string {
  const subgenre = direction.subgenres.find((entry) => entry.id === subgenreId);
  return subgenre ? localizedText(language, subgenre.name) : translateCreative(language, "creative.result.noSubgenre");
}

function facetList(language: Language, facets: readonly CreativeFacet[]): string {
  return facets.map((facet) => creativeFacetLabel(language, facet)).join(" · ");
}

function CardHeading({ entry, direction }: { entry: DirectionRecommendation; direction: CreativeDirection }) {
  const language = useLanguage();
  return (
    <>
      <p className="creative-card__meta">
        <span className="creative-card__role">{creativeRoleLabel(language, entry.role)}</span>
        <span className="creative-card__strength" data-strength={entry.matchStrength}>
          {creativeStrengthLabel(language, entry.matchStrength)}
        </span>
      </p>
      <h3 className="creative-card__name">{localizedText(language, direction.name)}</h3>
      <p className="creative-card__subgenre">{subgenreName(language, direction, entry.subgenreId)}</p>
    </>
  );
}

function AlternativeCard({ entry }: { entry: DirectionRecommendation }) {
  const language = useLanguage();
  const t = useTranslator(translateCreative);
  const direction = findCreativeDirection(entry.directionId);
  if (direction === undefined) {
    return null;
  }
  const reasons: [string, readonly CreativeFacet[]][] = [
    [t("creative.result.matched"), entry.matchedFacets],
    [t("creative.result.tradeoff"), entry.tradeoffFacets],
    [t("creative.result.contrast"), entry.contrastWithFoundation],
  ];
  return (
    <article className="creative-card creative-card--alternative" data-direction={direction.id}>
      <DirectionArtwork directionId={direction.id} className="creative-card__artwork" />
      <div className="creative-card__body">
        <CardHeading entry={entry} direction={direction} />
        <p>{localizedText(language, direction.summary)}</p>
        <p className="creative-muted">{creativeRoleBody(language, entry.role)}</p>
        <dl className="creative-card__reasons">
          {reasons.map(([label, facets], index) =>
            index === 0 || facets.length > 0 ? (
              <div key={label}>
                <dt>{label}</dt>
                <dd>{facetList(language, facets)}</dd>
              </div>
            ) : null,
          )}
        </dl>
      </div>
    </article>
  );
}

function ProductionBrief({ direction }: { direction: CreativeDirection }) {
  const language = useLanguage();
  const production = direction.production;
  const row = (label: string, text: string) => (
    <div key={label}>
      <dt>{label}</dt>
      <dd>{text}</dd>
    </div>
  );
  const t = useTranslator(translateCreative);
  return (
    <section className="creative-brief" aria-labelledby="creative-brief-title">
      <h3 id="creative-brief-title">{t("creative.brief.title")}</h3>
      <p className="creative-muted">{t("creative.brief.body")}</p>
      <dl className="creative-brief__rows">
        {row(
          t("creative.brief.tempo"),
          `${production.tempo.minBpm}-${production.tempo.maxBpm} BPM. ${localizedText(language, production.tempo.feel)}`,
        )}
        {row(t("creative.brief.bass"), localizedText(language, production.bass))}
        {row(t("creative.brief.arrangement"), localizedText(language, production.arrangement))}
      </dl>
      <Disclosure title={t("creative.brief.more")} className="creative-brief__more">
        <dl className="creative-brief__rows">
          {row(t("creative.brief.groove"), localizedText(language, production.groove))}
          {row(t("creative.brief.harmony"), localizedText(language, production.harmony))}
          {row(t("creative.brief.instruments"), localizedText(language, production.instruments))}
          {row(t("creative.brief.soundDesign"), localizedText(language, production.soundDesign))}
        </dl>
        <h4>{t("creative.brief.risks")}</h4>
        <ul className="creative-brief__risks">
          {production.mixingRisks.map((risk) => (
            <li key={risk.en}>{localizedText(language, risk)}</li>
          ))}
        </ul>
      </Disclosure>
    </section>
  );
}

export function CreativeDirectionResults({
  result,
  mode = "guided",
  headingRef,
  saveState,
  persistenceMode,
  onRetrySave,
  onEdit,
  isGeneratingIdea,
  onReroll,
  onEditPreferences,
  onRequestSaveToProject,
  onRestart,
}: CreativeDirectionResultsProps) {
  const language = useLanguage();
  const [foundationEntry, ...alternatives] = result.recommendations;
  const foundation = foundationEntry ? findCreativeDirection(foundationEntry.directionId) : undefined;
  const busy = saveState === "saving" || isGeneratingIdea;
  const t = useTranslator(translateCreative);
  if (foundationEntry === undefined || foundation === undefined) {
    return null;
  }
  return (
    <div className="creative-results">
      <header className="creative-header">
        <div>
          <p className="creative-eyebrow">{t("creative.results.eyebrow")}</p>
          <h2 ref={headingRef} tabIndex={-1}>
            {t(mode === "random" ? "creative.results.randomTitle" : "creative.results.title")}
          </h2>
          <p className="creative-muted">{t("creative.results.body")}</p>
        </div>
        <SaveStatus
          persistenceMode={persistenceMode}
          saveState={saveState}
          onRetrySave={onRetrySave}
        />
      </header>

      <article className="creative-card creative-card--foundation" data-direction={foundation.id}>
        <DirectionArtwork directionId={foundation.id} className="creative-card__artwork" />
        <div className="creative-card__body">
          <CardHeading entry={foundationEntry} direction={foundation} />
          <p>{localizedText(language, foundation.fitHint)}</p>
          <div className="creative-quick-start">
            <h4>{t("creative.results.quickStart")}</h4>
            <dl className="creative-brief__rows">
              <div>
                <dt>{t("creative.brief.tempo")}</dt>
                <dd>{`${foundation.production.tempo.minBpm}-${foundation.production.tempo.maxBpm} BPM`}</dd>
              </div>
              <div>
                <dt>{t("creative.brief.drums")}</dt>
                <dd>{localizedText(language, foundation.production.drums)}</dd>
              </div>
              <div>
                <dt>{t("creative.brief.vocal")}</dt>
                <dd>{localizedText(language, foundation.production.vocal)}</dd>
              </div>
            </dl>
          </div>
        </div>
      </article>

      <Disclosure title={t("creative.results.alternatives")} className="creative-alternatives">
        <div className="creative-alternatives__grid">
          {alternatives.map((entry) => (
            <AlternativeCard key={entry.role} entry={entry} />
          ))}
        </div>
      </Disclosure>

      <ProductionBrief direction={foundation} />
      <ListeningGuide result={result} />

      <div className="creative-actions">
        {persistenceMode === "standalone" && onRequestSaveToProject !== undefined ? (
          <Button variant="primary" disabled={busy} onClick={onRequestSaveToProject}>
            <Save aria-hidden="true" />
            {t("creative.save.toProject")}
          </Button>
        ) : null}
        {mode === "random" ? (
          <>
            <Button
              variant={persistenceMode === "project" ? "primary" : "secondary"}
              disabled={busy}
              onClick={onReroll}
            >
              {isGeneratingIdea ? (
                <LoaderCircle className="creative-spin" aria-hidden="true" />
              ) : (
                <Shuffle aria-hidden="true" />
              )}
              {t(isGeneratingIdea ? "creative.results.rerolling" : "creative.results.reroll")}
            </Button>
            <Button disabled={busy} onClick={onEditPreferences}>
              <SlidersHorizontal aria-hidden="true" />
              {t("creative.results.editPreferences")}
            </Button>
          </>
        ) : (
          <Button disabled={busy} onClick={onEdit}>
            <SquarePen aria-hidden="true" />
            {t("creative.results.edit")}
          </Button>
        )}
        <Button variant="ghost" disabled={busy} onClick={onRestart}>
          <RotateCcw aria-hidden="true" />
          {t("creative.results.restart")}
        </Button>
      </div>
    </div>
  );
}
