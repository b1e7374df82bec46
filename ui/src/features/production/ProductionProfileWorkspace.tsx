import { useState } from "react";
import { InlineStatus } from "../../components/UiKit";
import type { CreativeBriefDraft } from "../../records/creative";
import { buildProductionPlan, isPlanCurrent } from "./planGenerator";
import { planViewCopy } from "./planViewCopy";
import { experienceText, materialText, productionCopy } from "./productionCopy";
import { areaText, budgetText, dawText, intentText, stageText } from "./productionOptionsCatalog";
import type { MusicalStyleCueId, ProductionPlan, ProductionProfile } from "../../records/production";
import { ProductionPlanView, type MusicalInsightContext } from "./ProductionPlanView";
import { ProductionWizard } from "./ProductionWizard";
import {
  answersToProfile,
  EMPTY_ANSWERS,
  profileToAnswers,
  usableProfile,
  wizardSteps,
  type DawMode,
  type ProductionWizardAnswers,
} from "./wizardModel";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

export interface ProductionProfileWorkspaceProps {
  projectName?: string;
  initialProfile?: ProductionProfile | null;
  initialPlan?: ProductionPlan | null;
  creativeBrief?: CreativeBriefDraft | null;
  hasCreativeDirection?: boolean;
  persistenceMode?: "project" | "standalone";
  onSave?: (profile: ProductionProfile) => Promise<unknown>;
  onSavePlan?: (plan: ProductionPlan) => Promise<unknown>;
  onProfileChange?: (profile: ProductionProfile | null) => void;
  onPlanChange?: (plan: ProductionPlan | null) => void;
  onRequestSaveToProject?: () => void;
  musicalInsightContext?: MusicalInsightContext | null;
  onStatusChange?: (status: string) => void;
}

type View = "intro" | "wizard" | "result" | "plan";

interface StartState {
  view: View;
  answers: ProductionWizardAnswers;
  dawMode: DawMode;
  profile: ProductionProfile | null;
  plan: ProductionPlan | null;
}

function startState(props: ProductionProfileWorkspaceProps): StartState {
  const profile = usableProfile(props.initialProfile ?? null);
  if (!profile) return { view: "intro", answers: EMPTY_ANSWERS, dawMode: 1, profile: null, plan: null };
  const answers = profileToAnswers(profile);
  const brief = props.creativeBrief ?? null;
  const plan = props.initialPlan && isPlanCurrent(props.initialPlan, profile, brief) ? props.initialPlan : null;
  return { view: plan ? "plan" : "result", answers, dawMode: answers.secondaryDawId ? 2 : 1, profile, plan };
}

export function ProductionProfileWorkspace(props: ProductionProfileWorkspaceProps) {
  const language = useLanguage();
  const t = useTranslator(planViewCopy);
  const mode = props.persistenceMode ?? "project";
  const [start] = useState(() => startState(props));
  const [view, setView] = useState<View>(start.view);
  const [stepIndex, setStepIndex] = useState(0);
  const [answers, setAnswers] = useState<ProductionWizardAnswers>(start.answers);
  const [dawMode, setDawMode] = useState<DawMode>(start.dawMode);
  const [profile, setProfile] = useState<ProductionProfile | null>(start.profile);
  const [plan, setPlan] = useState<ProductionPlan | null>(start.plan);
  const [saving, setSaving] = useState(false);
  const [profileSaved, setProfileSaved] = useState(start.profile !== null);
  const [profileSaveError, setProfileSaveError] = useState(false);
  const [planSaved, setPlanSaved] = useState(start.plan !== null);
  const [planSaveError, setPlanSaveError] = useState(false);
  const copy = useTranslator(productionCopy);
  const brief = props.creativeBrief ?? null;
  const hasDirection = props.hasCreativeDirection === true || brief !== null;

  const reportPlan = (next: ProductionPlan | null) => {
    setPlan(next);
    setPlanSaved(false);
    setPlanSaveError(false);
    props.onPlanChange?.(next);
  };

  const openWizard = (from: ProductionWizardAnswers, mode2: DawMode) => {
    setAnswers(from);
    setDawMode(mode2);
    setStepIndex(0);
    setView("wizard");
  };

  const restart = () => {
    setProfile(null);
    setProfileSaved(false);
    setProfileSaveError(false);
    props.onProfileChange?.(null);
    reportPlan(null);
    if (mode === "project") openWizard(EMPTY_ANSWERS, 1);
    else {
      setAnswers(EMPTY_ANSWERS);
      setDawMode(1);
      setView("intro");
    }
  };

  const finish = () => {
    const next = answersToProfile(answers);
    setProfile(next);
    setProfileSaved(false);
    setProfileSaveError(false);
    props.onProfileChange?.(next);
    if (mode === "standalone") {
      reportPlan(buildProductionPlan(next, brief));
      setView("plan");
    } else {
      reportPlan(null);
      setView("result");
    }
  };

  const buildPlan = () => {
    if (!profile || (mode === "project" && !profileSaved)) return;
    reportPlan(buildProductionPlan(profile, brief));
    setView("plan");
  };

  const save = async (kind: "profile" | "plan") => {
    const handler = kind === "profile" ? props.onSave : props.onSavePlan;
    const value = kind === "profile" ? profile : plan;
    if (!handler || saving || !value) return;
    setSaving(true);
    try {
      await (handler as (value: unknown) => Promise<unknown>)(value);
      if (kind === "profile") {
        setProfileSaved(true);
        setProfileSaveError(false);
      } else {
        setPlanSaved(true);
        setPlanSaveError(false);
      }
    } catch {
      if (kind === "profile") setProfileSaveError(true);
      else setPlanSaveError(true);
    } finally {
      setSaving(false);
    }
  };

  const chooseCue = (styleCueId: MusicalStyleCueId) => {
    if (!plan || !props.musicalInsightContext) return;
    reportPlan({ ...plan, musicalInsight: { sourceHistoryEntryId: props.musicalInsightContext.sourceHistoryEntryId, styleCueId } });
  };

  let content: React.ReactNode;
  if (view === "intro") {
    content = (
      <section className="production-profile-intro">
        <p className="production-kicker">{copy("eyebrow")}</p>
        <h2>{copy("title")}</h2>
        <p>{copy("subtitle")}</p>
        <ul className="production-chips">
          <li>{copy("introGoal")}</li>
          <li>{copy("introDaw")}</li>
          <li>{copy("introPlan")}</li>
        </ul>
        {hasDirection ? <p className="production-info">{copy("foundationContext")}</p> : null}
        <button
          type="button"
          className="primary-button"
          onClick={() => {
            setProfile(null);
            setProfileSaved(false);
            setProfileSaveError(false);
            reportPlan(null);
            openWizard(EMPTY_ANSWERS, 1);
          }}
        >
          {copy("introAction")}
        </button>
      </section>
    );
  } else if (view === "wizard") {
    const steps = wizardSteps(dawMode);
    content = (
      <ProductionWizard
        projectName={props.projectName}
        answers={answers}
        dawMode={dawMode}
        stepIndex={stepIndex}
        onChange={(next, nextMode) => {
          setAnswers(next);
          setDawMode(nextMode);
        }}
        onBack={() => {
          if (stepIndex > 0) setStepIndex(stepIndex - 1);
          else setView(profile ? "result" : "intro");
        }}
        onNext={() => {
          if (stepIndex >= steps.length - 1) finish();
          else setStepIndex(stepIndex + 1);
        }}
      />
    );
  } else if (view === "result" && profile) {
    const assignments = profile.workflowSplit.assignments;
    content = (
      <section className="production-profile-result">
        <p className="production-kicker">{copy("resultEyebrow")}</p>
        <h2>{copy("resultTitle")}</h2>
        <p>{copy("resultBody")}</p>
        <dl className="production-summary">
          <dt>{copy("intentEyebrow")}</dt>
          <dd>{intentText(profile.projectIntent, language).label}</dd>
          <dt>{copy("currentStage")}</dt>
          <dd>{stageText(profile.productionStage, language).label}</dd>
          <dt>{copy("experienceSummary")}</dt>
          <dd>{experienceText(language, profile.experienceLevel).label}</dd>
          <dt>{copy("materialSummary")}</dt>
          <dd>{materialText(language, profile.materialReadiness).label}</dd>
          <dt>{copy("pluginSummary")}</dt>
          <dd>{budgetText(profile.pluginBudget, language).label}</dd>
        </dl>
        <h3>{copy("workflowMap")}</h3>
        <div className="production-lanes">
          {assignments.map((assignment) => (
            <div key={assignment.dawId} className="production-lane">
              <strong>{dawText(assignment.dawId, language).label}</strong>
              <ol>
                {assignment.areas.map((area) => (
                  <li key={area}>{areaText(area, language).label}</li>
                ))}
              </ol>
            </div>
          ))}
        </div>
        <p className="production-hint">{copy(assignments.length > 1 ? "twoDawHint" : "oneDawHint")}</p>
        <p>
          <strong>{copy("direction")}</strong>: {brief ? copy("foundationContext") : copy("noDirection")}
        </p>
        <div className="production-actions">
          <button type="button" className="secondary-button" onClick={() => openWizard(profileToAnswers(profile), assignments.length > 1 ? 2 : 1)}>
            {copy("edit")}
          </button>
          <button type="button" className="secondary-button" onClick={restart}>
            {copy("restart")}
          </button>
          {mode === "standalone" ? (
            <>
              <button type="button" className="secondary-button" onClick={props.onRequestSaveToProject}>
                {t("saveToProject")}
              </button>
              <button type="button" className="primary-button" onClick={buildPlan}>
                {t("build")}
              </button>
            </>
          ) : profileSaved ? (
            <button type="button" className="primary-button" onClick={buildPlan}>
              {t("build")}
            </button>
          ) : (
            <button type="button" className="primary-button" disabled={saving} onClick={() => void save("profile")}>
              {copy(saving ? "saving" : "save")}
            </button>
          )}
        </div>
        {profileSaveError ? (
          <InlineStatus tone="danger" role="alert" className="production-notice">
            {copy("saveFailed")}
          </InlineStatus>
        ) : mode === "project" && profileSaved ? (
          <InlineStatus tone="success" className="production-success">
            {copy("saved")}
          </InlineStatus>
        ) : null}
      </section>
    );
  } else if (view === "plan" && plan) {
    const footer = (
      <div className="production-actions">
        <button
          type="button"
          className="secondary-button"
          onClick={() =>
            mode === "standalone" && profile
              ? openWizard(profileToAnswers(profile), profile.workflowSplit.assignments.length > 1 ? 2 : 1)
              : setView("result")
          }
        >
          {t("back")}
        </button>
        {mode === "standalone" ? (
          <button type="button" className="primary-button" onClick={props.onRequestSaveToProject}>
            {t("saveToProject")}
          </button>
        ) : (
          <button type="button" className="primary-button" disabled={saving || planSaved} onClick={() => void save("plan")}>
            {t(saving ? "saving" : "save")}
          </button>
        )}
        {planSaveError ? (
          <InlineStatus tone="danger" role="alert" className="production-notice">
            {t("saveFailed")}
          </InlineStatus>
        ) : planSaved && mode === "project" ? (
          <InlineStatus tone="success" className="production-success">
            {t("saved")}
          </InlineStatus>
        ) : null}
      </div>
    );
    content = (
      <ProductionPlanView
        plan={plan}
        musicalInsightContext={props.musicalInsightContext}
        onChooseStyleCue={chooseCue}
        onStatusChange={props.onStatusChange}
        footer={footer}
      />
    );
  }

  return (
    <div className="production-profile" aria-label={copy("aria")}>
      {content}
    </div>
  );
}

export default ProductionProfileWorkspace;
