import { InlineStatus } from "../../components/UiKit";
import { experienceText, materialText, productionCopy } from "./productionCopy";
import { ProductionOptionsCatalog, areaText, budgetText, dawText, type ProductionOption } from "./productionOptionsCatalog";
import { DAW_IDS, EXPERIENCE_LEVELS, PLUGIN_BUDGETS, type ProductionDawId } from "../../records/production";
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

interface OptionChoicesProps<Id extends string> {
  className: string;
  name: string;
  options: readonly ProductionOption<Id>[];
  selected: Id | null | undefined;
  onSelect: (id: Id) => void;
}

/** One radio group of catalog options, each with its label and description. */
function OptionChoices<Id extends string>({ className, name, options, selected, onSelect }: OptionChoicesProps<Id>) {
  const language = useLanguage();
  return (
    <div className={className} role="radiogroup">
      {options.map((option) => (
        <Choice
          key={option.id}
          name={name}
          label={option.label[language]}
          description={option.description[language]}
          checked={selected === option.id}
          onSelect={() => onSelect(option.id)}
        />
      ))}
    </div>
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
        <OptionChoices
          className="production-options production-options--three"
          name="production-intent"
          options={ProductionOptionsCatalog.projectIntents}
          selected={answers.projectIntent}
          onSelect={(id) => set(changeIntent(answers, id, dawMode))}
        />
      </>
    );
  } else if (step === "stage") {
    body = (
      <>
        <p className="production-kicker">{copy("stageEyebrow")}</p>
        <h3>{copy("stageTitle")}</h3>
        <p>{copy("stageBody")}</p>
        <OptionChoices
          className="production-options production-options--four"
          name="production-stage"
          options={ProductionOptionsCatalog.productionStages}
          selected={answers.productionStage}
          onSelect={(id) => set({ ...answers, productionStage: id })}
        />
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
            <OptionChoices
              className="production-options production-options--two"
              name="production-daw"
              options={named}
              selected={answers.primaryDawId}
              onSelect={(id) => set(changePrimaryDaw(answers, id, dawMode))}
            />
            <OptionChoices
              className="production-options production-options--fallback"
              name="production-daw"
              options={[other]}
              selected={answers.primaryDawId}
              onSelect={(id) => set(changePrimaryDaw(answers, id, dawMode))}
            />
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
