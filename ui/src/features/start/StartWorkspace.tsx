// The Start section: five task cards, the most recent work to continue, and the direction finder
// and track planner run on their own, with a save panel that stores their result in a project.
import { ArrowLeft, ArrowRight, Compass, Ear, FileAudio, FolderOpen, ListChecks, Scale } from "lucide-react";
import { Suspense, lazy, useCallback, useEffect, useRef, useState, type ComponentType, type ReactNode } from "react";
import { Button, InlineStatus } from "../../components/UiKit";
import { useIntent, useIntents } from "../../sections/intents";
import type { ProjectTab } from "../../sections/sectionTypes";
import type { CreativeBriefDraft } from "../../records/creative";
import type { AnalysisHistoryEntry } from "../../records/history";
import type { ProductionPlan, ProductionProfile } from "../../records/production";
import type { ProductionProfileWorkspaceProps } from "../production/ProductionProfileWorkspace";
import { planViewCopy } from "../production/planViewCopy";
import type { TrackProject } from "../../records/projects";
import { pickContinueItem } from "./continueItem";
import { saveStartResult, type StartClient, type StartResult } from "./startSave";
import { StartSavePanel, canSubmitSave, type SavePanelTexts, type SaveTargetKind } from "./StartSavePanel";
import { START_TASKS, taskAccessibleLabel, type StartTaskId } from "./startTasks";
import { TaskCardVisual } from "./TaskCardVisual";
import { useLanguage, useT, useTranslator } from "../../i18n/LanguageContext";

export type StartSubview = "actions" | "direction" | "production";

export interface StartWorkspaceProps {
  client: StartClient;
  /** False outside the desktop shell: nothing is loaded and saving offers only a new project. */
  hasBridge: boolean;
  /** The track planner to host; the real one unless a test puts a stand-in here. */
  productionWorkspace?: ComponentType<ProductionProfileWorkspaceProps>;
}

// The direction finder and the track planner are modules of their own, fetched the first time
// their subview opens.
const CreativeDirectionWorkspace = lazy(() => import("../creative-direction/CreativeDirectionWorkspace"));
const ProductionProfileWorkspace = lazy(() => import("../production/ProductionProfileWorkspace"));

const TASK_ICONS: Record<StartTaskId, ReactNode> = {
  direction: <Compass size={18} />,
  production: <ListChecks size={18} />,
  check: <FileAudio size={18} />,
  compare: <Scale size={18} />,
  training: <Ear size={18} />,
};

export function StartWorkspace({
  client,
  hasBridge,
  productionWorkspace: ProductionWorkspace = ProductionProfileWorkspace,
}: StartWorkspaceProps) {
  const language = useLanguage();
  // The other tasks and the newest work are the shell's to open.
  const intents = useIntents();
  const onCheckTrack = () => intents.dispatch({ kind: "check-track" });
  const onCompare = () => intents.dispatch({ kind: "show-section", section: "reference" });
  const onTraining = () => intents.dispatch({ kind: "show-section", section: "training" });
  const onContinueCheck = (entry: AnalysisHistoryEntry) => intents.dispatch({ kind: "continue-check", entry });
  const onOpenProject = (projectId: string, tab: ProjectTab) => intents.dispatch({ kind: "show-project", projectId, tab });
  const planT = useTranslator(planViewCopy);
  const t = useT();
  const [subview, setSubview] = useState<StartSubview>("actions");
  const [projects, setProjects] = useState<TrackProject[]>([]);
  const [history, setHistory] = useState<AnalysisHistoryEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState(false);
  const [brief, setBrief] = useState<CreativeBriefDraft | null>(null);
  const [profile, setProfile] = useState<ProductionProfile | null>(null);
  const [plan, setPlan] = useState<ProductionPlan | null>(null);
  const [panelOpen, setPanelOpen] = useState(false);
  const [target, setTarget] = useState<SaveTargetKind>("existing");
  const [chosenProjectId, setChosenProjectId] = useState<string | null>(null);
  const [newName, setNewName] = useState("");
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState(false);
  const [savedProject, setSavedProject] = useState<TrackProject | null>(null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    if (!hasBridge) {
      setTarget("new");
      setLoading(false);
      return () => {
        mounted.current = false;
      };
    }
    Promise.all([client.loadProjects(), client.loadHistory()]).then(
      ([loadedProjects, loadedHistory]) => {
        if (!mounted.current) return;
        setProjects(loadedProjects);
        setHistory(loadedHistory);
        setChosenProjectId(loadedProjects[0]?.id ?? null);
        setTarget(loadedProjects.length > 0 ? "existing" : "new");
        setLoading(false);
      },
      () => {
        if (!mounted.current) return;
        setTarget("new");
        setLoadError(true);
        setLoading(false);
      },
    );
    return () => {
      mounted.current = false;
    };
  }, [client, hasBridge]);

  const reset = useCallback(() => {
    setSubview("actions");
    setBrief(null);
    setProfile(null);
    setPlan(null);
    setPanelOpen(false);
    setSaveError(false);
    setSavedProject(null);
  }, []);
  const openDirection = useCallback(() => setSubview("direction"), []);
  const openProduction = useCallback(() => setSubview("production"), []);
  useIntent("open-direction", openDirection);
  useIntent("open-production", openProduction);
  useIntent("open-start", reset);

  const resultReported = () => {
    setSavedProject(null);
    setPanelOpen(false);
  };
  const onBriefChange = useCallback((next: CreativeBriefDraft | null) => {
    setBrief(next);
    resultReported();
  }, []);
  const onProfileChange = useCallback((next: ProductionProfile | null) => {
    setProfile(next);
    resultReported();
  }, []);
  const onPlanChange = useCallback((next: ProductionPlan | null) => {
    setPlan(next);
    resultReported();
  }, []);

  const result: StartResult | null =
    subview === "direction"
      ? brief !== null
        ? { kind: "direction", brief }
        : null
      : subview === "production" && profile !== null
        ? { kind: "production", profile, plan }
        : null;

  const requestSave = useCallback(() => {
    if (subview === "direction" ? brief === null : profile === null) return;
    setSaveError(false);
    setSavedProject(null);
    setPanelOpen(true);
  }, [subview, brief, profile]);

  const submit = () => {
    if (result === null || !canSubmitSave(saving, target, chosenProjectId, newName)) return;
    setSaving(true);
    const destination =
      target === "new"
        ? { target: "new" as const, name: newName }
        : { target: "existing" as const, projectId: chosenProjectId as string };
    saveStartResult(client, projects, destination, result, {
      replaceBrief: (project) => t("home.replaceBriefConfirm", { project }),
      replaceProfile: (project) => t("home.replaceProfileConfirm", { project }),
    })
      .then((outcome) => {
        if (!mounted.current || outcome.kind === "kept") return;
        setProjects(outcome.projects);
        setChosenProjectId(outcome.project.id);
        setTarget("existing");
        setNewName("");
        setSavedProject(outcome.project);
        setPanelOpen(false);
      })
      .catch(() => {
        if (mounted.current) setSaveError(true);
      })
      .finally(() => {
        if (mounted.current) setSaving(false);
      });
  };

  const pressTask = (id: StartTaskId) => {
    if (id === "direction") openDirection();
    else if (id === "production") openProduction();
    else if (id === "check") onCheckTrack();
    else if (id === "compare") onCompare();
    else onTraining();
  };

  // The plan takes the direction of the project it is saved into by default, as one made in that
  // project would: a direction saved there just before is not reported missing.
  const targetBrief =
    target === "existing" ? (projects.find((project) => project.id === chosenProjectId)?.creativeBrief ?? null) : null;

  const continueItem = loading ? null : pickContinueItem(projects, history);
  const continueLine = loading ? (
    <InlineStatus tone="neutral" className="start-continue-status">
      {t("home.continueLoading")}
    </InlineStatus>
  ) : continueItem === null ? (
    loadError ? (
      <InlineStatus tone="warning" className="start-continue-status">
        {t("home.continueError")}
      </InlineStatus>
    ) : null
  ) : (
    <button
      type="button"
      className="start-continue"
      onClick={() =>
        continueItem.kind === "project"
          ? onOpenProject(continueItem.project.id, "overview")
          : onContinueCheck(continueItem.entry)
      }
    >
      <FolderOpen size={18} aria-hidden="true" />
      <span className="start-continue-label">{t("home.continue")}</span>
      <strong>{continueItem.kind === "project" ? continueItem.project.name : continueItem.entry.fileName}</strong>
      <span className="start-continue-meta">
        {continueItem.kind === "project"
          ? t("home.continueProject")
          : t("home.continueCheck", { score: continueItem.entry.score })}
      </span>
      <ArrowRight size={16} aria-hidden="true" />
    </button>
  );

  if (subview === "actions") {
    return (
      <section className="start-workspace" aria-label={t("home.aria")}>
        <header className="start-intro" data-tour="start-actions">
          <p className="start-eyebrow">{t("home.eyebrow")}</p>
          <h2>{t("home.title")}</h2>
          <p>{t("home.subtitle")}</p>
        </header>
        <div className="start-cards" role="group" aria-label={t("home.actionsAria")}>
          {START_TASKS.map((task, index) => (
            <button
              key={task.id}
              type="button"
              className={`start-card start-card-${task.id}`}
              data-tour={`start-${task.id}`}
              style={{ animationDelay: `${index * 45}ms` }}
              aria-label={taskAccessibleLabel(language, task)}
              onClick={() => pressTask(task.id)}
            >
              <TaskCardVisual visual={task.visual} />
              <span className="start-card-icon" aria-hidden="true">
                {TASK_ICONS[task.id]}
              </span>
              <span className="start-card-title">{t(task.titleKey)}</span>
              <span className="start-card-outcome">{t(task.outcomeKey)}</span>
              <span className="start-card-action">
                {t(task.actionKey)}
                <ArrowRight size={14} aria-hidden="true" />
              </span>
            </button>
          ))}
        </div>
        {continueLine}
      </section>
    );
  }

  const isDirection = subview === "direction";
  const panelTexts: SavePanelTexts = isDirection
    ? { title: t("home.saveTitle"), body: t("home.saveBody"), action: t("home.saveAction"), error: t("home.saveError") }
    : plan !== null
      ? {
          title: planT("savePanelTitle"),
          body: planT("savePanelBody"),
          action: planT("savePanelAction"),
          error: t("home.productionSaveError"),
        }
      : {
          title: t("home.productionSaveTitle"),
          body: t("home.productionSaveBody"),
          action: t("home.productionSaveAction"),
          error: t("home.productionSaveError"),
        };

  return (
    <section
      className={`start-workspace ${isDirection ? "start-direction-view" : "start-production-view"}`}
      aria-label={t("home.aria")}
    >
      <header className="start-subview-header">
        <Button type="button" variant="ghost" onClick={reset}>
          <ArrowLeft size={16} aria-hidden="true" />
          {t("home.backToStart")}
        </Button>
        <span className="start-session-note">{t("home.sessionOnly")}</span>
      </header>
      {isDirection ? (
        <Suspense
          fallback={
            <InlineStatus tone="info" className="workspace-loading">
              {t("home.directionLoading")}
            </InlineStatus>
          }
        >
          <CreativeDirectionWorkspace
            projectName={t("home.untitledIdea")}
            initialBrief={null}
            persistenceMode="standalone"
            onBriefChange={onBriefChange}
            onRequestSaveToProject={requestSave}
          />
        </Suspense>
      ) : (
        <Suspense
          fallback={
            <InlineStatus tone="info" className="workspace-loading">
              {t("home.productionLoading")}
            </InlineStatus>
          }
        >
          <ProductionWorkspace
            projectName={t("home.untitledIdea")}
            initialProfile={null}
            creativeBrief={targetBrief}
            persistenceMode="standalone"
            onProfileChange={onProfileChange}
            onPlanChange={onPlanChange}
            onRequestSaveToProject={requestSave}
          />
        </Suspense>
      )}
      {panelOpen ? (
        <StartSavePanel
          texts={panelTexts}
          projects={projects}
          target={target}
          chosenProjectId={chosenProjectId}
          newProjectName={newName}
          saving={saving}
          saveError={saveError}
          onTargetChange={setTarget}
          onChosenProjectChange={setChosenProjectId}
          onNewProjectNameChange={setNewName}
          onSubmit={submit}
          onCancel={() => setPanelOpen(false)}
        />
      ) : null}
      {savedProject !== null ? (
        <InlineStatus tone="success" className="start-saved">
          {t("home.savedToProject", { project: savedProject.name })}
          <Button
            type="button"
            variant="secondary"
            onClick={() => onOpenProject(savedProject.id, isDirection ? "direction" : "production")}
          >
            {t("home.openProject")}
          </Button>
        </InlineStatus>
      ) : null}
    </section>
  );
}
