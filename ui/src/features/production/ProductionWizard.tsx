import { InlineStatus } from "../../components/UiKit";
import { experienceText, materialText, productionCopy } from "./productionCopy";
import { ProductionOptionsCatalog, areaText, budgetText, dawText } from "./productionOptionsCatalog";
import {
  DAW_IDS,
  EXPERIENCE_LEVELS,
  PLUGIN_BUDGETS,
  type ProductionDawId,
} from "./productionVocabulary";
import {
  assignArea,
  canContinue,
  changeDawMode,
  changeIntent,
  changePrimaryDaw,
  materialChoices,
  splitIsValid,
  wizardSteps,
  type DawMode,
  type ProductionWizardAnswers,
} from "./wizardModel";
import { requiredWorkflowAreas } from "./workflowSplits";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";

interface ProductionWizardProps {
  projectName?: string;
  answers: ProductionWizardAnswers;
  dawMode: DawMode;
  stepIndex: number;
  onChange: (answers: ProductionWizardAnswers, dawMode: DawMode) => void;
  onBack: () => void;
  onNext: () => void;
}

interface ChoiceProps {
  name: string;
  label: string;
  description?: string;
  checked: boolean;
  onSelect: () => void;
}

function Choice({ name, label, description, checked, onSelect }: ChoiceProps) {
  return (
    <label className={`production-option${checked ? " is-selected" : ""}`}>
      <input type="radio" name={name} checked={checked} onChange={onSelect} />
      <span className="production-option__label">{label}</span>
      {description ? <span className="production-option__description">{description}</span> : null}
    </label>
  );
}

export function ProductionWizard(props: ProductionWizardProps) {
  const language = useLanguage();
  const { answers, dawMode, stepIndex } = props;
  const copy = useTranslator(productionCopy);
  const steps = wizardSteps(dawMode);
  const step = steps[Math.min(stepIndex, steps.length - 1)]!;
  const set = (next: ProductionWizardAnswers, mode: DawMode = dawMode) => props.onChange(next, mode);
  const last = stepIndex >= steps.length - 1;

  let body: React.ReactNode = null;
  if (step === "intent") {
    body = (
      <>
        <p className="production-kicker">{copy("intentEyebrow")}</p>
        <h3>{copy("intentTitle")}</h3>
        <p>{copy("intentBody")}</p>
        <div className="production-options production-options--three" role="radiogroup">
          {ProductionOptionsCatalog.projectIntents.map((option) => (
            <Choice
              key={option.id}
              name="production-intent"
              label={option.label[language]}
              description={option.description[language]}
              checked={answers.projectIntent === option.id}
              onSelect={() => set(changeIntent(answers, option.id, dawMode))}
            />
          ))}
        </div>
      </>
    );
  } else if (step === "stage") {
    body = (
      <>
        <p className="production-kicker">{copy("stageEyebrow")}</p>
        <h3>{copy("stageTitle")}</h3>
        <p>{copy("stageBody")}</p>
        <div className="production-options production-options--four" role="radiogroup">
          {ProductionOptionsCatalog.productionStages.map((option) => (
            <Choice
              key={option.id}
              name="production-stage"
              label={option.label[language]}
              description={option.description[language]}
              checked={answers.productionStage === option.id}
              onSelect={() => set({ ...answers, productionStage: option.id })}
            />
          ))}
        </div>
      </>
    );
  } else if (step === "daw") {
    const named = ProductionOptionsCatalog.daws.filter((option) => option.id !== "other");
    const other = ProductionOptionsCatalog.daws.find((option) => option.id === "other")!;
    body = (
      <>
        <h3>{copy("dawTitle")}</h3>
        <p>{copy("dawBody")}</p>
        <div className="production-daw-layout">
          <div>
            <p className="production-kicker">{copy("primaryDaw")}</p>
            <div className="production-options production-options--two" role="radiogroup">
              {named.map((option) => (
                <Choice
                  key={option.id}
                  name="production-daw"
                  label={option.name}
                  description={option.description[language]}
                  checked={answers.primaryDawId === option.id}
                  onSelect={() => set(changePrimaryDaw(answers, option.id, dawMode))}
                />
              ))}
            </div>
            <div className="production-options production-options--fallback" role="radiogroup">
              <Choice
                name="production-daw"
                label={other.label[language]}
                description={other.description[language]}
                checked={answers.primaryDawId === "other"}
                onSelect={() => set(changePrimaryDaw(answers, "other", dawMode))}
              />
            </div>
          </div>
          <div>
            <p className="production-kicker">{copy("dawCount")}</p>
            <div className="production-toggle" role="radiogroup" aria-label={copy("dawCount")}>
              <Choice name="production-daw-count" label={copy("oneDaw")} checked={dawMode === 1} onSelect={() => set(changeDawMode(answers, 1), 1)} />
              <Choice name="production-daw-count" label={copy("twoDaws")} checked={dawMode === 2} onSelect={() => set(changeDawMode(answers, 2), 2)} />
            </div>
            {dawMode === 2 && answers.primaryDawId ? (
              <label className="production-select">
                <span>{copy("secondaryDaw")}</span>
                <select
                  value={answers.secondaryDawId ?? ""}
                  onChange={(event) => set({ ...answers, secondaryDawId: event.target.value as ProductionDawId })}
                >
                  {DAW_IDS.filter((dawId) => dawId !== answers.primaryDawId).map((dawId) => (
                    <option key={dawId} value={dawId}>
                      {dawText(dawId, language).label}
                    </option>
                  ))}
                </select>
              </label>
            ) : null}
          </div>
        </div>
      </>
    );
  } else if (step === "split") {
    const areas = answers.projectIntent ? requiredWorkflowAreas(answers.projectIntent) : [];
    const daws = [answers.primaryDawId, answers.secondaryDawId].filter((dawId): dawId is ProductionDawId => !!dawId);
    body = (
      <>
        <p className="production-kicker">{copy("workflowMap")}</p>
        <h3>{copy("splitTitle")}</h3>
        <p>{copy("splitBody")}</p>
        <ul className="production-split">
          {areas.map((area) => {
            const secondary = answers.secondaryAreas.includes(area);
            return (
              <li key={area}>
                <span>{areaText(area, language).label}</span>
                <div role="radiogroup" aria-label={areaText(area, language).label}>
                  {daws.map((dawId, index) => (
                    <Choice
                      key={dawId}
                      name={`production-split-${area}`}
                      label={dawText(dawId, language).label}
                      checked={index === 1 ? secondary : !secondary}
                      onSelect={() => set(assignArea(answers, area, index === 1))}
                    />
                  ))}
                </div>
              </li>
            );
          })}
        </ul>
        {splitIsValid(answers, dawMode) ? null : (
          <InlineStatus tone="danger" role="alert" className="production-notice">
            {copy("splitError")}
          </InlineStatus>
        )}
      </>
    );
  } else {
    body = (
      <>
        <p className="production-kicker">{copy("contextEyebrow")}</p>
        <h3>{copy("contextTitle")}</h3>
        <p>{copy("contextBody")}</p>
        <fieldset className="production-choice-group">
          <legend>{copy("experience")}</legend>
          {EXPERIENCE_LEVELS.map((level) => (
            <Choice key={level} name="production-experience" label={experienceText(language, level).label} checked={answers.experienceLevel === level} onSelect={() => set({ ...answers, experienceLevel: level })} />
          ))}
        </fieldset>
        <fieldset className="production-choice-group">
          <legend>{copy("materials")}</legend>
          {materialChoices(answers.projectIntent).map((value) => (
            <Choice key={value} name="production-material" label={materialText(language, value).label} checked={answers.materialReadiness === value} onSelect={() => set({ ...answers, materialReadiness: value })} />
          ))}
        </fieldset>
        <fieldset className="production-choice-group">
          <legend>{copy("pluginBudget")}</legend>
          {PLUGIN_BUDGETS.map((budget) => (
            <Choice key={budget} name="production-budget" label={budgetText(budget, language).label} checked={answers.pluginBudget === budget} onSelect={() => set({ ...answers, pluginBudget: budget })} />
          ))}
        </fieldset>
      </>
    );
  }

  return (
    <section className="production-wizard">
      <header className="production-wizard__header">
        <p className="production-kicker">{copy("eyebrow")}</p>
        {props.projectName ? <h2 className="production-wizard__project">{props.projectName}</h2> : null}
        <p>{copy("stepProgress", { current: stepIndex + 1, total: steps.length })}</p>
        <ol className="production-progress" aria-hidden="true">
          {steps.map((name, index) => (
            <li key={name} className={index < stepIndex ? "is-complete" : index === stepIndex ? "is-active" : "is-upcoming"} />
          ))}
        </ol>
      </header>
      <div className="production-wizard__body">{body}</div>
      <footer className="production-wizard__footer">
        <button type="button" className="secondary-button" onClick={props.onBack}>
          {copy("back")}
        </button>
        <button type="button" className="primary-button" disabled={!canContinue(step, answers, dawMode)} onClick={props.onNext}>
          {copy(last ? "finish" : "next")}
        </button>
      </footer>
    </section>
  );
}
