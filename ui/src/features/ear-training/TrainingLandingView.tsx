import type { ReactNode } from "react";
import { Button, InlineStatus, joinClassNames } from "../../components/UiKit";
import { useLanguage, useTranslator } from "../../i18n/LanguageContext";
import type { Language } from "../../i18n/translate";
import type { EarTrainingCourseId, EarTrainingDifficultyId, EarTrainingProgress } from "../../records/earTraining";
import { nextFocusSkill, summarizeCourseProgress } from "./progressSummaries";
import { COURSE_ORDER, COURSE_SKILLS, DIFFICULTY_ORDER, sessionMinutes, sessionRoundCount } from "./trainingCatalog";
import { skillDescription, skillName, trainingText, type TrainingCopyKey } from "./trainingCopy";
import { COURSE_ICONS, SKILL_ICONS } from "./trainingIcons";

const COURSE_KEYS: Readonly<Record<EarTrainingCourseId, { label: TrainingCopyKey; body: TrainingCopyKey }>> = {
  fundamentals: { label: "courseFundamentals", body: "courseFundamentalsBody" },
  "dynamics-effects": { label: "courseAdvanced", body: "courseAdvancedBody" },
};

const DIFFICULTY_KEYS: Readonly<Record<EarTrainingDifficultyId, { label: TrainingCopyKey; body: TrainingCopyKey }>> = {
  starter: { label: "difficultyStarter", body: "difficultyStarterBody" },
  standard: { label: "difficultyStandard", body: "difficultyStandardBody" },
  precise: { label: "difficultyPrecise", body: "difficultyPreciseBody" },
};

export function courseLabel(language: Language, course: EarTrainingCourseId): string {
  return trainingText(language, COURSE_KEYS[course].label);
}

export function difficultyLabel(language: Language, difficulty: EarTrainingDifficultyId): string {
  return trainingText(language, DIFFICULTY_KEYS[difficulty].label);
}

interface ChoiceOptionProps {
  selected: boolean;
  /** The data attribute naming the choice. */
  data: Readonly<Record<`data-${string}`, string>>;
  icon?: ReactNode;
  title: string;
  body: string;
  badge?: ReactNode;
  onChoose: () => void;
}

/** One option of a course or difficulty choice: a radio button with a title and a line of text. */
function ChoiceOption({ selected, data, icon, title, body, badge, onChoose }: ChoiceOptionProps) {
  return (
    <button
      type="button"
      role="radio"
      aria-checked={selected}
      className={joinClassNames("ear-choice-option", selected && "is-selected")}
      {...data}
      onClick={onChoose}
    >
      {icon}
      <span className="ear-choice-text">
        <strong>{title}</strong>
        <span>{body}</span>
      </span>
      {badge}
    </button>
  );
}

export interface TrainingLandingViewProps {
  course: EarTrainingCourseId;
  difficulty: EarTrainingDifficultyId;
  recommendedCourse: EarTrainingCourseId;
  progress: EarTrainingProgress;
  progressLoading: boolean;
  isClearing: boolean;
  onChooseCourse: (course: EarTrainingCourseId) => void;
  onChooseDifficulty: (difficulty: EarTrainingDifficultyId) => void;
  onStart: () => void;
  onAskClear: () => void;
  onCancelClear: () => void;
  onConfirmClear: () => void;
}

export function TrainingLandingView(props: TrainingLandingViewProps) {
  const language = useLanguage();
  const { course, difficulty, progress } = props;
  const t = useTranslator(trainingText);
  const summary = summarizeCourseProgress(progress, course);
  const roundCount = sessionRoundCount(course, difficulty);

  return (
    <div className="ear-training-workspace" aria-label={t("aria")} role="region" aria-busy={props.progressLoading}>
      <header className="ear-header">
        <span className="ear-eyebrow">{t("eyebrow")}</span>
        <h2>{t("title")}</h2>
        <p>{t("subtitle")}</p>
      </header>

      <section className="ear-progress-overview" aria-labelledby="ear-progress-title">
        <h3 id="ear-progress-title">{t("progressTitle")}</h3>
        {summary.sessionCount === 0 ? (
          <p className="ear-progress-line">{t("progressEmpty")}</p>
        ) : (
          <>
            <p className="ear-progress-line">{t("progressFocus", { skill: skillName(language, nextFocusSkill(progress, course)) })}</p>
            <p className="ear-progress-stats">
              <span>{t("progressAccuracy", { accuracy: Math.round(summary.accuracy * 100) })}</span>
              <span>{t("progressSessions", { count: summary.sessionCount })}</span>
            </p>
          </>
        )}
        {progress.sessions.length > 0 ? (
          props.isClearing ? (
            <div className="ear-clear-confirm" role="group">
              <span>{t("clearProgressQuestion")}</span>
              <Button variant="ghost" onClick={props.onCancelClear}>
                {t("cancel")}
              </Button>
              <Button variant="secondary" className="ear-clear-confirm-button" onClick={props.onConfirmClear}>
                {t("clearProgress")}
              </Button>
            </div>
          ) : (
            <Button variant="ghost" className="ear-clear-button" onClick={props.onAskClear}>
              {t("clearProgress")}
            </Button>
          )
        ) : null}
      </section>

      <div className="ear-landing-grid">
        <section className="ear-choice" aria-labelledby="ear-course-title">
          <h3 id="ear-course-title">{t("course")}</h3>
          <div className="ear-choice-list" role="radiogroup" aria-label={t("courseAria")}>
            {COURSE_ORDER.map((id) => {
              const Icon = COURSE_ICONS[id];
              return (
                <ChoiceOption
                  key={id}
                  selected={course === id}
                  data={{ "data-course": id }}
                  icon={<Icon size={20} aria-hidden="true" />}
                  title={courseLabel(language, id)}
                  body={t(COURSE_KEYS[id].body)}
                  badge={props.recommendedCourse === id ? <span className="ear-recommended">{t("recommended")}</span> : null}
                  onChoose={() => props.onChooseCourse(id)}
                />
              );
            })}
          </div>
        </section>

        <section className="ear-session-card" data-tour="training-start" aria-labelledby="ear-session-title">
          <span className="ear-eyebrow" id="ear-session-title">
            {t("sessionTitle")}
          </span>
          <h3>{`${courseLabel(language, course)} · ${difficultyLabel(language, difficulty)}`}</h3>
          <p>{t(course === "fundamentals" ? "sessionBody" : "advancedSessionBody")}</p>
          <p className="ear-session-meta">
            <span>{t("rounds", { count: roundCount })}</span>
            <span>{t("minutes", { count: sessionMinutes(roundCount) })}</span>
          </p>
          <Button variant="primary" className="ear-start-button" onClick={props.onStart}>
            {t("start")}
          </Button>
        </section>

        <section className="ear-choice" aria-labelledby="ear-difficulty-title">
          <h3 id="ear-difficulty-title">{t("difficulty")}</h3>
          <div className="ear-choice-list" role="radiogroup" aria-label={t("difficultyAria")}>
            {DIFFICULTY_ORDER.map((id) => (
              <ChoiceOption
                key={id}
                selected={difficulty === id}
                data={{ "data-difficulty": id }}
                title={difficultyLabel(language, id)}
                body={t(DIFFICULTY_KEYS[id].body)}
                onChoose={() => props.onChooseDifficulty(id)}
              />
            ))}
          </div>
        </section>
      </div>

      <section className="ear-skill-map" aria-labelledby="ear-skill-map-title">
        <h3 id="ear-skill-map-title">{t("skillMap")}</h3>
        <ul>
          {COURSE_SKILLS[course].map((skill) => {
            const Icon = SKILL_ICONS[skill];
            return (
              <li key={skill} className="ear-skill-card">
                <Icon size={18} aria-hidden="true" />
                <strong>{skillName(language, skill)}</strong>
                <span>{skillDescription(language, skill)}</span>
              </li>
            );
          })}
        </ul>
      </section>
      <InlineStatus className="ear-ephemeral">{t("ephemeral")}</InlineStatus>
    </div>
  );
}
