// The Projects section: track projects with their versions, notes, reference, linked files,
// release checklist, hosted direction workspace and reports.
import { Compass, Ellipsis, Files, GitCompareArrows, LayoutDashboard, ListChecks, Plus, Workflow, X } from "lucide-react";
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { Button, IconButton, StatusLineView, Tabs, type StatusLine, type StatusTone } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT, useTranslator } from "../../i18n/LanguageContext";
import { confirmDialog } from "../../platform/bridge";
import { translateCreative } from "../creative-direction/creativeCopy";
import type { AnalysisHistoryEntry } from "../../records/history";
import { ReferencesClient, type ReferenceEntry } from "../references/referencesClient";
import { useIntent, useIntents } from "../../sections/intents";
import { useShell } from "../../platform/shellContext";
import type { CompareMode, ProjectTab } from "../../sections/sectionTypes";
import { ProjectDirectionTab } from "./ProjectDirectionTab";
import { ProjectOptions } from "./ProjectOptions";
import { ProjectProductionTab } from "./ProjectProductionTab";
import { ProjectFilesTab } from "./ProjectFilesTab";
import { ProjectOverviewTab } from "./ProjectOverviewTab";
import { ProjectVersionsTab } from "./ProjectVersionsTab";
import { projectNotesSaver } from "./projectNotesSaver";
import { ProjectsClient, collectProjectPaths, trackProjectStatuses } from "./projectsClient";
import type { TrackProject, TrackProjectStatus } from "../../records/projects";
import { ReleaseChecklist } from "./ReleaseChecklist";
import { finalVersionOf } from "./releaseReadiness";
import { CANCELLED, type ProjectActions } from "./projectActions";

export interface ProjectsWorkspaceProps {
  currentEntry: AnalysisHistoryEntry | null;
  onStatusChange: (message: string, tone?: StatusTone) => void;
}

const NAME_MAX = 80;

export function ProjectsWorkspace({
  currentEntry,
  onStatusChange,
}: ProjectsWorkspaceProps) {
  const language = useLanguage();
  const intents = useIntents();
  const onOpenInCompare = (trackPath: string, referencePath: string | null, mode: CompareMode) =>
    intents.dispatch({ kind: "compare-files", trackPath, referencePath, mode });
  const t = useT();
  const creativeText = useTranslator(translateCreative);
  const { desktop: inShell } = useShell();
  const [projects, setProjects] = useState<TrackProject[]>([]);
  const [references, setReferences] = useState<ReferenceEntry[]>([]);
  const [selectedId, setSelectedId] = useState("");
  const [creating, setCreating] = useState(false);
  const [newName, setNewName] = useState("");
  const [availability, setAvailability] = useState<ReadonlyMap<string, boolean>>(new Map());
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<StatusLine | null>(null);
  const [activeTab, setActiveTab] = useState<ProjectTab>("overview");
  const [directionVisited, setDirectionVisited] = useState<string[]>([]);
  const alive = useRef(true);
  const loadGeneration = useRef(0);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      void projectNotesSaver.flush();
    };
  }, []);

  const selected = projects.find((project) => project.id === selectedId) ?? projects[0] ?? null;

  const replaceProjects = useCallback((next: TrackProject[], preferredId?: string | null) => {
    if (!alive.current) {
      return;
    }
    setProjects(next);
    setSelectedId((current) => {
      const wanted = preferredId === null ? "" : (preferredId ?? current);
      return next.some((project) => project.id === wanted) ? wanted : (next[0]?.id ?? "");
    });
  }, []);

  const showMessage = useCallback(
    (text: string, tone: StatusTone = "success") => alive.current && setMessage({ text, tone }),
    [],
  );
  const showError = useCallback(
    (error: unknown) => alive.current && setMessage({ text: describeCommandError(language, error), tone: "danger" }),
    [language],
  );

  useEffect(() => {
    if (!inShell) {
      return;
    }
    const generation = ++loadGeneration.current;
    const current = () => alive.current && generation === loadGeneration.current;
    ProjectsClient.loadProjects().then(
      (answer) => current() && replaceProjects(answer),
      (error: unknown) => current() && showError(error),
    );
    ReferencesClient.loadReferences().then(
      (answer) => current() && setReferences(answer),
      (error: unknown) => current() && showError(error),
    );
  }, [inShell, language, replaceProjects, showError]);

  useEffect(() => {
    const paths = collectProjectPaths(projects);
    if (!inShell || paths.length === 0) {
      setAvailability(new Map());
      return;
    }
    let current = true;
    ProjectsClient.checkProjectPaths(paths).then(
      (answer) => current && setAvailability(new Map(answer.map((item) => [item.path, item.available]))),
      (error: unknown) => current && showError(error),
    );
    return () => {
      current = false;
    };
  }, [inShell, projects, language, showError]);

  useIntent("open-project", ({ projectId, tab }) => {
    setSelectedId(projectId);
    setActiveTab(tab);
  });

  const selectedProjectId = selected?.id ?? "";
  useEffect(() => {
    if (activeTab === "direction" && selectedProjectId !== "") {
      setDirectionVisited((visited) => (visited.includes(selectedProjectId) ? visited : [...visited, selectedProjectId]));
    }
  }, [activeTab, selectedProjectId]);

  const runBusy: ProjectActions["runBusy"] = async (call, options) => {
    setBusy(true);
    try {
      const answer = await call();
      replaceProjects(answer);
      if (options.successKey) {
        showMessage(t(options.successKey, options.successValues));
      }
      if (options.statusKey) {
        onStatusChange(t(options.statusKey, options.successValues));
      }
      return true;
    } catch (error) {
      if (error === CANCELLED) {
        return false;
      }
      showError(error);
      if (options.failureKey) {
        onStatusChange(t(options.failureKey));
      }
      return false;
    } finally {
      if (alive.current) {
        setBusy(false);
      }
    }
  };

  const actions: ProjectActions = {
    busy,
    availability,
    runBusy,
    replaceProjects,
    showMessage,
    showError,
    onStatusChange,
  };

  const createProject = async () => {
    if (newName.trim() === "") {
      showMessage(t("projects.nameRequired"), "warning");
      return;
    }
    setBusy(true);
    try {
      const answer = await ProjectsClient.createProject(newName);
      replaceProjects(answer, answer[0]?.id ?? null);
      setNewName("");
      setCreating(false);
      setActiveTab("overview");
      showMessage(t("projects.created"));
      onStatusChange(t("projects.created"));
    } catch (error) {
      showError(error);
      onStatusChange(t("projects.createFailed"));
    } finally {
      if (alive.current) {
        setBusy(false);
      }
    }
  };

  const chooseProject = async (projectId: string) => {
    await projectNotesSaver.flush();
    if (alive.current) {
      setSelectedId(projectId);
    }
  };

  const deleteProject = async (project: TrackProject) => {
    if (!(await confirmDialog(t("projects.deleteConfirm")))) {
      return;
    }
    setBusy(true);
    try {
      await projectNotesSaver.flush();
      const answer = await ProjectsClient.deleteProject(project.id);
      replaceProjects(answer, null);
      showMessage(t("projects.deleted"));
    } catch (error) {
      showError(error);
    } finally {
      if (alive.current) {
        setBusy(false);
      }
    }
  };

  const tabs: { id: ProjectTab; label: ReactNode }[] = [
    { id: "overview", label: <TabLabel icon={<LayoutDashboard size={15} />} text={t("projects.overview")} /> },
    { id: "direction", label: <TabLabel icon={<Compass size={15} />} text={creativeText("creative.tab")} /> },
    { id: "production", label: <TabLabel icon={<Workflow size={15} />} text={t("production.tab")} /> },
    { id: "versions", label: <TabLabel icon={<GitCompareArrows size={15} />} text={t("projects.versionsTab")} /> },
    { id: "readiness", label: <TabLabel icon={<ListChecks size={15} />} text={t("projects.readinessTab")} /> },
    { id: "files", label: <TabLabel icon={<Files size={15} />} text={t("projects.filesTab")} /> },
  ];

  const createRow = creating ? (
    <div className="project-create-row" data-tour={projects.length === 0 ? "projects-start" : undefined}>
      <label>
        <span>{t("projects.name")}</span>
        <input
          type="text"
          autoFocus
          value={newName}
          maxLength={NAME_MAX}
          placeholder={t("projects.namePlaceholder")}
          onChange={(event) => setNewName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              void createProject();
            }
          }}
        />
      </label>
      <Button variant="primary" disabled={busy} onClick={() => void createProject()}>
        {t("projects.create")}
      </Button>
      <IconButton
        aria-label={t("projects.cancelCreate")}
        title={t("projects.cancelCreate")}
        disabled={busy}
        onClick={() => {
          setCreating(false);
          setNewName("");
        }}
      >
        <X size={16} />
      </IconButton>
    </div>
  ) : null;

  const finalVersion = selected ? finalVersionOf(selected) : null;
  const finalAvailability = finalVersion ? (availability.get(finalVersion.historyEntry.path) ?? null) : null;

  return (
    <section className="track-projects track-projects-standalone" id="track-projects" aria-label={t("projects.title")}>
      <div className="track-projects-content">
        {projects.length === 0 && !creating ? (
          <div className="project-empty-state" data-tour="projects-start">
            <LayoutDashboard size={22} aria-hidden="true" />
            <strong>{t("projects.emptyTitle")}</strong>
            <p>{t("projects.emptyHint")}</p>
            <Button variant="primary" onClick={() => setCreating(true)}>
              <Plus size={16} aria-hidden="true" />
              {t("projects.new")}
            </Button>
          </div>
        ) : null}
        {projects.length > 0 ? (
          <div className="project-workspace-toolbar" data-tour="projects-start">
            <label>
              <span>{t("projects.active")}</span>
              <select value={selected?.id ?? ""} onChange={(event) => void chooseProject(event.target.value)}>
                <ProjectOptions projects={projects} />
              </select>
            </label>
            <span className="project-count">{t("projects.count", { count: projects.length })}</span>
            {!creating ? (
              <Button variant="secondary" onClick={() => setCreating(true)}>
                <Plus size={16} aria-hidden="true" />
                {t("projects.new")}
              </Button>
            ) : null}
          </div>
        ) : null}
        {createRow}
        {selected ? (
          <>
            <header className="project-active-header">
              <div>
                <small>{t("projects.workspace")}</small>
                <h2>{selected.name}</h2>
              </div>
              <label className="project-status-field">
                <span>{t("projects.status")}</span>
                <select
                  value={selected.status}
                  disabled={busy}
                  onChange={(event) => {
                    const status = event.target.value as TrackProjectStatus;
                    void runBusy(() => ProjectsClient.setStatus(selected.id, status), { successKey: "projects.statusSaved" });
                  }}
                >
                  {trackProjectStatuses.map((status) => (
                    <option key={status} value={status}>
                      {t(`projects.status.${status}`)}
                    </option>
                  ))}
                </select>
              </label>
              <details className="project-actions-menu">
                <summary aria-label={t("projects.projectMenu")} title={t("projects.projectMenu")}>
                  <Ellipsis size={16} aria-hidden="true" />
                </summary>
                <Button variant="ghost" disabled={busy} onClick={() => void deleteProject(selected)}>
                  {t("projects.delete")}
                </Button>
              </details>
            </header>
            <Tabs
              items={tabs}
              activeId={activeTab}
              onChange={setActiveTab}
              ariaLabel={t("projects.tabsAria")}
              idPrefix="project-tab"
              panelId="project-workspace-panel"
              className="project-tabs"
            />
            <div
              className="project-tab-panel"
              id="project-workspace-panel"
              role="tabpanel"
              aria-labelledby={`project-tab-${activeTab}`}
            >
              {activeTab === "overview" ? (
                <ProjectOverviewTab key={selected.id} project={selected} references={references} actions={actions} />
              ) : null}
              {activeTab === "versions" ? (
                <ProjectVersionsTab
                  project={selected}
                  currentEntry={currentEntry}
                  actions={actions}
                  onOpenInCompare={onOpenInCompare}
                />
              ) : null}
              {activeTab === "readiness" ? (
                <ReleaseChecklist
                  project={selected}
                  finalFileAvailability={finalAvailability}
                  disabled={busy}
                  onProjectsChange={(answer) => replaceProjects(answer, selected.id)}
                  onMessage={showMessage}
                />
              ) : null}
              {activeTab === "files" ? <ProjectFilesTab project={selected} actions={actions} /> : null}
              {directionVisited.map((projectId) => {
                const project = projects.find((candidate) => candidate.id === projectId);
                return project ? (
                  <ProjectDirectionTab
                    key={projectId}
                    project={project}
                    hidden={activeTab !== "direction" || project.id !== selected.id}
                    actions={actions}
                  />
                ) : null;
              })}
              {activeTab === "production" ? <ProjectProductionTab project={selected} actions={actions} /> : null}
            </div>
          </>
        ) : null}
        <StatusLineView line={message} className="tool-message" />
      </div>
    </section>
  );
}

function TabLabel({ icon, text }: { icon: ReactNode; text: string }) {
  return (
    <span className="project-tab-label">
      {icon}
      <span>{text}</span>
    </span>
  );
}

