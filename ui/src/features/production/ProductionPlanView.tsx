import { useMemo } from "react";
import { Disclosure } from "../../components/UiKit";
import { DawGuideBlock } from "./DawGuideBlock";
import { findStepGuide } from "./dawGuides";
import { HandoffGuide } from "./HandoffGuide";
import { PluginBlock } from "./PluginBlock";
import { attachKnowledge, creativeAnchor, nextThreeActions, type PlanStepWithKnowledge } from "./planGenerator";
import { planViewCopy } from "./planViewCopy";
import { detectPlatform, suggestPlugins, type PlannerPlatform } from "./pluginSuggestions";
import { areaText, dawText, stageText } from "./productionOptionsCatalog";
import { type MusicalStyleCueId, PRODUCTION_STAGES, type ProductionPlan } from "../../records/production";
import { deriveStyleCues } from "./styleCues";
import type { MusicalAnalysisResult } from "../../records/audio";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

export interface MusicalInsightContext {
  sourceHistoryEntryId: string;
  sourceFileName: string;
  musicalAnalysis: MusicalAnalysisResult;
}

interface ProductionPlanViewProps {
  plan: ProductionPlan;
  musicalInsightContext?: MusicalInsightContext | null;
  onChooseStyleCue: (styleCueId: MusicalStyleCueId) => void;
  onStatusChange?: (status: string) => void;
  platform?: PlannerPlatform;
  now?: Date;
  footer: React.ReactNode;
}

export function ProductionPlanView(props: ProductionPlanViewProps) {
  const language = useLanguage();
  const { plan, musicalInsightContext, now } = props;
  const copy = useTranslator(planViewCopy);
  const profile = plan.sourceProfile;
  const platform = props.platform ?? detectPlatform();
  const open = profile.experienceLevel === "professional";
  const steps = useMemo(() => attachKnowledge(plan), [plan]);
  const nextSteps = useMemo(() => nextThreeActions(plan), [plan]);
  const anchor = creativeAnchor(plan, language);
  const cues = musicalInsightContext ? deriveStyleCues(musicalInsightContext.musicalAnalysis, language) : [];
  const chosenCue =
    plan.musicalInsight && plan.musicalInsight.sourceHistoryEntryId === musicalInsightContext?.sourceHistoryEntryId
      ? plan.musicalInsight.styleCueId
      : null;
  const chosen = cues.find((derived) => derived.cue.id === chosenCue);
  const dawName = (dawId: string) => dawText(dawId, language).label;
  const twoDaws = profile.workflowSplit.assignments.length > 1;

  const stepDetails = (step: PlanStepWithKnowledge) => {
    const guide = findStepGuide(step.dawId, step.knowledgeId, now);
    return (
      <div className="production-step-body">
        <div className="production-step-text">
          <p className="production-kicker">{copy("outcome")}</p>
          <p>{step.entry.outcome[language]}</p>
        </div>
        <div className="production-step-text">
          <p className="production-kicker">{copy("how")}</p>
          <ul className="production-guidance">
            {step.entry.guidance.map((item) => (
              <li key={item.en}>{item[language]}</li>
            ))}
          </ul>
        </div>
        {guide ? <DawGuideBlock guide={guide} heading={copy("dawNavigation")} /> : null}
        <PluginBlock
          suggestions={suggestPlugins(step.knowledgeId, step.dawId, profile.pluginBudget, platform, now)}
        />
        <div className="production-step-text production-step-done">
          <p className="production-kicker">{copy("completion")}</p>
          <p>{step.entry.completion[language]}</p>
        </div>
      </div>
    );
  };

  return (
    <section className="production-plan" aria-label={copy("aria")}>
      <header className="production-plan__header">
        <h3>{copy("title")}</h3>
        <p className="production-stage-chip">
          {copy("currentStage")} <strong>{stageText(profile.productionStage, language).label}</strong>
        </p>
      </header>

      <h4 className="production-section-title">{copy("nextTitle")}</h4>
      <ol className="production-next">
        {nextSteps.map((step, index) => {
          const guide = findStepGuide(step.dawId, step.knowledgeId, now);
          return (
            <li key={step.knowledgeId} className={`production-next__card ${index === 0 ? "is-now" : "is-upcoming"}`}>
              <p className="production-next__kicker">
                <span className="production-next__number" aria-hidden="true">
                  {index + 1}
                </span>
                <span className="production-kicker">
                  {copy(index === 0 ? "stepNow" : "stepNext")} · {areaText(step.workflowArea, language).label}
                </span>
              </p>
              <h5>{step.entry.title[language]}</h5>
              <p>{step.entry.outcome[language]}</p>
              <p className="production-hint">
                {copy("daw")}: <strong>{dawName(step.dawId)}</strong>
              </p>
              <details className="production-more" open={open}>
                <summary>{copy("completionPreview")}</summary>
                <p>{step.entry.completion[language]}</p>
              </details>
              {guide ? (
                <details className="production-more" open={open}>
                  <summary>{copy("showInDaw", { daw: dawName(step.dawId) })}</summary>
                  <p className="production-daw-guide__title">{guide.title[language]}</p>
                  <p className="production-hint">{copy("dawPathHint")}</p>
                </details>
              ) : null}
            </li>
          );
        })}
      </ol>

      <section className="production-creative production-panel">
        <p className="production-kicker">{copy("creativeEyebrow")}</p>
        {anchor ? (
          <>
            <h4>{anchor.subgenreName ? `${anchor.directionName} · ${anchor.subgenreName}` : anchor.directionName}</h4>
            <p>{copy("creativeBody")}</p>
            <dl className="production-creative__grid">
              {(
                [
                  ["tempo", anchor.tempo],
                  ["groove", anchor.groove],
                  ["arrangement", anchor.arrangement],
                  ["risk", anchor.risk],
                ] as const
              ).map(([key, text]) => (
                <div key={key}>
                  <dt>{copy(key)}</dt>
                  <dd>{text}</dd>
                </div>
              ))}
            </dl>
          </>
        ) : (
          <>
            <h4>{copy("noCreativeTitle")}</h4>
            <p>{copy("noCreativeBody")}</p>
          </>
        )}
      </section>

      {musicalInsightContext && cues.length > 0 ? (
        <section className="production-insight production-panel">
          <p className="production-kicker">{copy("insightEyebrow")}</p>
          <h4>{copy("insightTitle")}</h4>
          <p title={musicalInsightContext.sourceFileName}>
            {copy("insightSource")}: {musicalInsightContext.sourceFileName}
          </p>
          <div role="group" aria-label={copy("insightChoose")} className="production-insight__cues">
            {cues.map(({ cue, reason }) => (
              <button
                key={cue.id}
                type="button"
                className="secondary-button"
                aria-pressed={cue.id === chosenCue}
                onClick={() => props.onChooseStyleCue(cue.id)}
              >
                <strong>{cue.title[language]}</strong> <span>{reason}</span>
              </button>
            ))}
          </div>
          {chosen ? (
            <dl className="production-creative__grid">
              <div>
                <dt>{copy("insightArrangement")}</dt>
                <dd>{chosen.cue.arrangementTemplate[language]}</dd>
              </div>
              <div>
                <dt>{copy("insightDrums")}</dt>
                <dd>{chosen.cue.drumTemplate[language]}</dd>
              </div>
            </dl>
          ) : (
            <p>{copy("insightBody")}</p>
          )}
        </section>
      ) : null}

      <Disclosure
        className="production-plan__handoff"
        open={open}
        title={
          <>
            <span>{copy("handoffTitle")}</span>
            <span className="production-hint">{copy(twoDaws ? "handoffTwoHint" : "handoffSingleHint")}</span>
          </>
        }
      >
        <div className="production-disclosure-body">
          <HandoffGuide profile={profile} onStatusChange={props.onStatusChange} now={now} />
        </div>
      </Disclosure>

      <Disclosure
        className="production-plan__map"
        open={open}
        title={
          <>
            <span>{copy("fullMap")}</span>
            <span className="production-hint">{copy("fullMapHint", { count: steps.length })}</span>
          </>
        }
      >
        <div className="production-disclosure-body">
          {PRODUCTION_STAGES.map((stage) => {
            const stageSteps = steps.filter((step) => step.entry.stage === stage);
            if (stageSteps.length === 0) return null;
            return (
              <section key={stage} className="production-plan__stage">
                <h5>
                  {stageText(stage, language).label}{" "}
                  <span className="production-hint">{copy("stageActions", { count: stageSteps.length })}</span>
                </h5>
                {stageSteps.map((step) => (
                  <Disclosure
                    key={step.knowledgeId}
                    open={open}
                    title={
                      <>
                        <span>{step.entry.title[language]}</span>
                        <span className="production-hint">
                          {areaText(step.workflowArea, language).label} · {dawName(step.dawId)}
                        </span>
                      </>
                    }
                  >
                    {stepDetails(step)}
                  </Disclosure>
                ))}
              </section>
            );
          })}
        </div>
      </Disclosure>

      <footer className="production-plan__footer">{props.footer}</footer>
    </section>
  );
}
