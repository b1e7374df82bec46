import { Search } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore, type CSSProperties } from "react";
import { IconButton, Toast, type StatusTone } from "../components/UiKit";
import { inspectAudioFile } from "../features/audio/audioClient";
import type { AudioFileInfo } from "../records/audio";
import { RecentFilesClient } from "../features/recent/recentFilesClient";
import { SingleCheckRunner } from "../features/track-check/singleCheckRunner";
import {
  SettingsClient,
  type AppSettings,
  type ReferencePlayerSettings,
} from "../features/settings/settingsClient";
import { describeCommandError } from "../i18n/commandError";
import { LanguageProvider } from "../i18n/LanguageContext";
import { translate } from "../i18n/translate";
import { destroyWindow, isDesktopShell, notifyReady, onCloseRequested } from "../platform/bridge";
import { BrandMark } from "./BrandMark";
import { createCloseFlow } from "./closeFlow";
import {
  MAIN_SECTIONS,
  normalizeSectionId,
  sectionIcon,
  shellSectionTitle,
  type ShownSectionId,
} from "./sections";
import { SettingsController, diffSettings } from "./settingsController";
import { createIntentStore, IntentContext } from "../sections/intents";
import { ShellContext, type ShellInfo } from "../platform/shellContext";
import {
  snapshotFromHistoryEntry,
  type CompareMode,
  type HistoryEntryRef,
  type ProjectTab,
  type TrackCheckSnapshot,
} from "../sections/sectionTypes";
import { useStatusMessage } from "./useStatusMessage";
import { useToastPlacement } from "./useToastPlacement";
import { renderWorkspace, type WorkspaceContext } from "./workspaces";
import { OnboardingTour } from "./onboarding/OnboardingTour";
import {
  ONBOARDING_VERSION,
  advanceTourOnCheckRequest,
  advanceTourOnEvent,
  currentTourStep,
  nextTourState,
  previousTourState,
  skipTourSection,
  type OnboardingState,
  type TourEvent,
  type TourMode,
} from "./onboarding/tourSteps";
import { CommandPalette } from "./palette/CommandPalette";
import { isPaletteShortcut } from "./palette/paletteAvailability";
import { paletteCommands, type PaletteCommand } from "./palette/paletteCommands";
import { runPaletteCommand } from "./palette/runPaletteCommand";

const CLOSE_FLUSH_LIMIT_MS = 5000;

export interface AppShellProps {
  /** Settings storage; the command clients unless a caller provides its own. */
  settingsClient?: { load(): Promise<AppSettings>; save(settings: AppSettings): Promise<AppSettings> };
}

export function AppShell({ settingsClient = SettingsClient }: AppShellProps) {
  const [shell] = useState<ShellInfo>(() => ({ desktop: isDesktopShell() }));
  const { desktop } = shell;
  const { status, showStatus, clearStatus } = useStatusMessage();
  const showStatusRef = useRef(showStatus);
  showStatusRef.current = showStatus;

  const [controller] = useState(
    () =>
      new SettingsController({
        load: () => settingsClient.load(),
        save: (settings) => settingsClient.save(settings),
        persist: desktop,
        onSaveError: (failed, error) =>
          showStatusRef.current(describeCommandError(failed.language, error), "danger"),
      }),
  );
  const settings = useSyncExternalStore(controller.subscribe, controller.getSnapshot);
  const language = settings.language;

  const [section, setSection] = useState<ShownSectionId>("home");
  const [selectedAudioInfo, setSelectedAudioInfo] = useState<AudioFileInfo | null>(null);
  const fileChosenSinceStart = useRef(false);
  const [intents] = useState(createIntentStore);
  const [sessionSnapshot, setSessionSnapshot] = useState<TrackCheckSnapshot | null>(null);
  const [currentEntry, setCurrentEntry] = useState<HistoryEntryRef | null>(null);
  // Outlives the Track Check view, so a check finishes and is stored after its section is left.
  const [checkRunner] = useState(() => new SingleCheckRunner());

  // The command palette and the introduction mount into this frame; while either of them is
  // open the keyboard belongs to them and the frame behind a modal layer is inert.
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [onboarding, setOnboarding] = useState<OnboardingState>(null);
  const onboardingOpen = onboarding !== null;
  const modalLayerOpen = paletteOpen || onboarding?.kind === "welcome";
  const isKeyboardEnabled = !paletteOpen && !onboardingOpen;
  const tourStep = onboarding?.kind === "tour" ? currentTourStep(onboarding) : null;

  const mounted = useRef(false);
  const started = useRef(false);
  const frameRef = useRef<HTMLElement>(null);

  const navigateTo = useCallback(
    (id: ShownSectionId) => {
      setSection(id);
      clearStatus();
      if (id !== "home" && (!controller.isLoaded() || id !== controller.getSnapshot().activeSection)) {
        controller.saveNow({ activeSection: id }).catch(() => undefined);
      }
    },
    [controller, clearStatus],
  );

  const openStart = useCallback(() => {
    navigateTo("home");
    intents.dispatch({ kind: "open-start" });
  }, [navigateTo, intents]);

  const requestAudioFile = useCallback(() => {
    setOnboarding(advanceTourOnCheckRequest);
    navigateTo("analyzer");
    intents.dispatch({ kind: "open-audio-dialog" });
    showStatus(translate(controller.getSnapshot().language, "app.openAudioFile"), "info");
  }, [navigateTo, showStatus, controller, intents]);

  const advanceTour = useCallback((event: TourEvent) => {
    setOnboarding((state) => advanceTourOnEvent(state, event));
  }, []);

  const onAudioInfoChange = useCallback(
    (info: AudioFileInfo) => {
      fileChosenSinceStart.current = true;
      setSelectedAudioInfo(info);
      advanceTour("file-selected");
      showStatus(translate(controller.getSnapshot().language, "app.selected", { fileName: info.fileName }), "success");
    },
    [showStatus, controller, advanceTour],
  );

  const onContinueCheck = useCallback(
    (entry: HistoryEntryRef) => {
      inspectAudioFile(entry.path).then(
        (info) => {
          if (!mounted.current) {
            return;
          }
          fileChosenSinceStart.current = true;
          setSelectedAudioInfo(info);
          setSessionSnapshot(snapshotFromHistoryEntry(entry));
          navigateTo("analyzer");
          showStatus(translate(controller.getSnapshot().language, "app.restored", { fileName: info.fileName }), "success");
        },
        (error: unknown) => {
          if (mounted.current) {
            showStatus(describeCommandError(controller.getSnapshot().language, error), "danger");
          }
        },
      );
    },
    [navigateTo, showStatus, controller],
  );

  const onOpenInReference = useCallback(() => {
    const lang = controller.getSnapshot().language;
    if (!selectedAudioInfo) {
      showStatus(translate(lang, "app.selectAudioFirst"), "warning");
      return;
    }
    const { path, fileName } = selectedAudioInfo;
    intents.dispatch({ kind: "open-in-compare", trackPath: path, referencePath: null, mode: "reference" });
    navigateTo("reference");
    showStatus(translate(lang, "app.referenceReady", { fileName }), "success");
  }, [selectedAudioInfo, navigateTo, showStatus, controller, intents]);

  const onOpenInCompare = useCallback(
    (trackPath: string, referencePath: string | null, mode: CompareMode = "reference") => {
      intents.dispatch({ kind: "open-in-compare", trackPath, referencePath, mode });
      navigateTo("reference");
      showStatus(translate(controller.getSnapshot().language, "projects.openingCompare"), "info");
    },
    [navigateTo, showStatus, controller, intents],
  );

  const onOpenProjects = useCallback(
    (entry: HistoryEntryRef) => {
      setCurrentEntry(entry);
      navigateTo("projects");
      showStatus(translate(controller.getSnapshot().language, "projects.addToProject"), "info");
    },
    [navigateTo, showStatus, controller],
  );

  const onOpenProject = useCallback(
    (projectId: string, tab: ProjectTab) => {
      intents.dispatch({ kind: "open-project", projectId, tab });
      navigateTo("projects");
    },
    [navigateTo, intents],
  );

  const onSaveSettings = useCallback(
    (next: AppSettings) => controller.saveNow(diffSettings(controller.getSnapshot(), next)),
    [controller],
  );

  const onSettingsSaved = useCallback(
    (stored: AppSettings) => {
      controller.adopt(stored);
      setSection(normalizeSectionId(stored.activeSection) as ShownSectionId);
    },
    [controller],
  );

  const onReferencePlayerSettingsChange = useCallback(
    (referencePlayer: ReferencePlayerSettings) => controller.schedule({ referencePlayer }),
    [controller],
  );

  const onReferencePlayerSettingsCommit = useCallback(
    (partial: Partial<ReferencePlayerSettings>) => {
      controller.saveNow({ referencePlayer: partial }).catch(() => undefined);
    },
    [controller],
  );

  const showShellStatus = useCallback((message: string, tone?: StatusTone) => showStatus(message, tone), [showStatus]);

  const onAnalysisComplete = useCallback(() => advanceTour("analysis-completed"), [advanceTour]);
  const onRoundComplete = useCallback(() => advanceTour("ear-round-completed"), [advanceTour]);

  const onStartOnboarding = useCallback(() => {
    setPaletteOpen(false);
    setOnboarding({ kind: "welcome" });
  }, []);

  const startTour = useCallback(
    (mode: TourMode) => {
      setPaletteOpen(false);
      navigateTo("home");
      setOnboarding({ kind: "tour", mode, stepIndex: 0 });
    },
    [navigateTo],
  );

  const endIntroduction = useCallback(() => {
    setOnboarding(null);
    navigateTo("home");
    if (controller.getSnapshot().onboardingVersion < ONBOARDING_VERSION) {
      controller.saveNow({ onboardingVersion: ONBOARDING_VERSION }).catch(() => undefined);
    }
  }, [navigateTo, controller]);

  const onTourNext = useCallback(() => {
    const next = nextTourState(onboarding);
    if (next === "end") {
      endIntroduction();
    } else {
      setOnboarding(next);
    }
  }, [onboarding, endIntroduction]);

  const onCurrentSessionCleared = useCallback(() => {
    fileChosenSinceStart.current = true;
    setSelectedAudioInfo(null);
    intents.dispatch({ kind: "recent-files-changed" });
    showStatus(translate(controller.getSnapshot().language, "app.currentSessionCleared"), "success");
  }, [showStatus, controller, intents]);

  const commands = useMemo(() => paletteCommands(language), [language]);

  const onRunCommand = useCallback(
    (command: PaletteCommand) =>
      runPaletteCommand(command, {
        language: () => controller.getSnapshot().language,
        navigateTo,
        openStart,
        requestAudioFile,
        raiseDirectionRequest: () => intents.dispatch({ kind: "open-direction" }),
        raiseProductionRequest: () => intents.dispatch({ kind: "open-production" }),
        showStatus,
        clearCurrentSession: () => RecentFilesClient.clearCurrentSession().then(() => undefined),
        onCurrentSessionCleared,
        closePalette: () => setPaletteOpen(false),
      }),
    [controller, navigateTo, openStart, requestAudioFile, showStatus, onCurrentSessionCleared, intents],
  );

  // Command-K or Control-K opens the palette, except while the introduction is shown.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (isPaletteShortcut(event) && !onboardingOpen) {
        event.preventDefault();
        setPaletteOpen(true);
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [onboardingOpen]);

  // A tour shows its step's section; leaving it during the step brings the user back.
  const tourSection = tourStep?.sectionId;
  useEffect(() => {
    if (tourSection !== undefined && tourSection !== section) {
      navigateTo(tourSection);
    }
  }, [tourSection, section, navigateTo]);

  useEffect(() => {
    mounted.current = true;
    controller.scheduler.resume();
    return () => {
      mounted.current = false;
      controller.scheduler.dispose();
    };
  }, [controller]);

  // Start-up, once per run: settings first, then the stored session and its file.
  useEffect(() => {
    if (started.current) {
      return;
    }
    started.current = true;
    void controller.load().then(async (arrived) => {
      if (!mounted.current) {
        return;
      }
      if (arrived) {
        setSection("home");
      }
      if (controller.getSnapshot().onboardingVersion < ONBOARDING_VERSION) {
        setOnboarding((state) => state ?? { kind: "welcome" });
      }
      if (!desktop) {
        return;
      }
      try {
        const session = await RecentFilesClient.loadCurrentSession();
        if (session.activePath === null || session.activePath === undefined) {
          return;
        }
        const info = await inspectAudioFile(session.activePath);
        // A file the user chose while the session was being restored wins over the stored one.
        if (!mounted.current || fileChosenSinceStart.current) {
          return;
        }
        setSelectedAudioInfo(info);
        showStatusRef.current(
          translate(controller.getSnapshot().language, "app.restored", { fileName: info.fileName }),
          "info",
        );
      } catch {
        if (mounted.current) {
          clearStatus();
        }
      }
    });
  }, [controller, desktop, clearStatus]);

  // Closing the window: write pending saves first, then destroy the window ourselves.
  useEffect(() => {
    if (!desktop) {
      return;
    }
    const handleCloseRequest = createCloseFlow({
      flushes: [() => controller.flush()],
      destroy: destroyWindow,
      timeoutMs: CLOSE_FLUSH_LIMIT_MS,
    });
    let ended = false;
    let stop: (() => void) | null = null;
    onCloseRequested(handleCloseRequest).then(
      (unlisten) => {
        if (ended) {
          unlisten();
        } else {
          stop = unlisten;
        }
      },
      () => undefined,
    );
    return () => {
      ended = true;
      stop?.();
    };
  }, [controller, desktop]);

  useEffect(() => {
    void notifyReady().catch(() => undefined);
  }, []);

  useEffect(() => {
    document.documentElement.lang = language;
  }, [language]);

  const context: WorkspaceContext = {
    language,
    desktop,
    settings,
    selectedAudioInfo,
    isKeyboardEnabled,
    onboardingDemo: tourStep?.progression === "ear-round-completed",
    sessionSnapshot,
    checkRunner,
    currentEntry,
    showStatus: showShellStatus,
    navigateTo,
    requestAudioFile,
    onAudioInfoChange,
    onSessionSnapshotChange: setSessionSnapshot,
    onContinueCheck,
    onOpenInReference,
    onOpenInCompare,
    onOpenProjects,
    onOpenProject,
    onAnalysisComplete,
    onRoundComplete,
    onReferencePlayerSettingsChange,
    onReferencePlayerSettingsCommit,
    onSaveSettings,
    onSettingsSaved,
    onStartOnboarding,
    onCurrentSessionCleared,
  };

  const title = shellSectionTitle(language, section);
  const toastPlacement = useToastPlacement(frameRef, status?.id ?? null);
  const HeadingIcon = sectionIcon(section);

  const sectionButton = (id: ShownSectionId, tourAnchor: string) => {
    const Icon = sectionIcon(id);
    const active = section === id;
    return (
      <button
        key={id}
        type="button"
        className="section-button"
        data-section={id}
        data-active={active}
        data-tour={tourAnchor}
        aria-current={active ? "page" : undefined}
        onClick={() => (id === "home" ? openStart() : navigateTo(id))}
      >
        <Icon className="section-button-icon" size={17} strokeWidth={1.9} aria-hidden="true" />
        <span className="section-button-label">{shellSectionTitle(language, id)}</span>
      </button>
    );
  };

  const frame = (
    <main
      ref={frameRef}
      className="app-shell"
      data-toast={status ? (toastPlacement?.spot ?? "corner") : undefined}
      style={
        toastPlacement === null
          ? undefined
          : ({
              "--toast-reserve": `${toastPlacement.reserve}px`,
              "--toast-sidebar-bottom": `${toastPlacement.sidebarBottom}px`,
            } as CSSProperties)
      }
      data-touring={onboarding?.kind === "tour" ? "true" : undefined}
      data-density={settings.interfaceDensity}
      data-reduce-motion={settings.reduceMotion ? "true" : "false"}
      data-section={section}
    >
      <aside
        className="sidebar"
        aria-label={translate(language, "app.sidebarAria")}
        inert={modalLayerOpen}
        aria-hidden={modalLayerOpen || undefined}
      >
        <BrandMark />
        <nav className="section-nav" aria-label={translate(language, "app.mainWorkflowAria")}>
          {MAIN_SECTIONS.map((id) => sectionButton(id, `nav-${id}`))}
        </nav>
        <div className="sidebar-tools" role="group" aria-labelledby="sidebar-utilities-label">
          <span className="sidebar-group-label" id="sidebar-utilities-label">
            {translate(language, "app.utilities")}
          </span>
          {sectionButton("bpm", "nav-tools")}
        </div>
        <div className="sidebar-footer">{sectionButton("settings", "nav-settings")}</div>
      </aside>
      <section
        className="workspace"
        aria-labelledby="workspace-title"
        inert={modalLayerOpen}
        aria-hidden={modalLayerOpen || undefined}
      >
        <header className="workspace-header">
          <div className="workspace-heading">
            <span className="workspace-heading-icon" aria-hidden="true">
              <HeadingIcon size={18} />
            </span>
            <h1 id="workspace-title">{title}</h1>
          </div>
          <IconButton
            variant="ghost"
            className="workspace-command-button"
            aria-label={translate(language, "app.commandPaletteAria", {
              shortcut: translate(language, "app.commandK"),
            })}
            disabled={onboardingOpen}
            onClick={() => setPaletteOpen(true)}
          >
            <Search size={17} aria-hidden="true" />
          </IconButton>
        </header>
        <div key={section} className="workspace-body workspace-body-enter" data-section={section} aria-label={title}>
          <ShellContext.Provider value={shell}>
            <IntentContext.Provider value={intents}>{renderWorkspace(section, context)}</IntentContext.Provider>
          </ShellContext.Provider>
        </div>
      </section>
      <CommandPalette
        isOpen={paletteOpen}
        commands={commands}
        onClose={() => setPaletteOpen(false)}
        onRunCommand={onRunCommand}
      />
      {status ? (
        <Toast
          key={status.id}
          tone={status.tone}
          dismissLabel={translate(language, "app.dismissStatus")}
          onDismiss={clearStatus}
        >
          {status.message}
        </Toast>
      ) : null}
      {onboarding !== null ? (
        <OnboardingTour
          state={onboarding}
          reduceMotion={settings.reduceMotion}
          notice={status?.message ?? null}
          onStartFirstTrack={() => startTour("first-track")}
          onStartOverview={() => startTour("overview")}
          onNext={onTourNext}
          onBack={() => setOnboarding(previousTourState)}
          onSkip={() => setOnboarding(skipTourSection)}
          onClose={endIntroduction}
        />
      ) : null}
    </main>
  );
  return <LanguageProvider language={language}>{frame}</LanguageProvider>;
}
