import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type CSSProperties } from "react";
import { Toast } from "../components/UiKit";
import type { AudioFileInfo } from "../records/audio";
import { RecentFilesClient } from "../features/recent/recentFilesClient";
import { SingleCheckRunner } from "../features/track-check/singleCheckRunner";
import { SettingsClient, type AppSettings } from "../features/settings/settingsClient";
import { describeCommandError } from "../i18n/commandError";
import { LanguageProvider } from "../i18n/LanguageContext";
import { translate, type CatalogKey, type TranslationValues } from "../i18n/translate";
import { isDesktopShell, notifyReady } from "../platform/bridge";
import { ShellContext, type ShellInfo } from "../platform/shellContext";
import { createIntentStore, IntentContext } from "../sections/intents";
import { snapshotFromHistoryEntry, type HistoryEntryRef, type TrackCheckSnapshot } from "../sections/sectionTypes";
import { shellSectionTitle, type ShownSectionId } from "./sections";
import { SettingsController } from "./settingsController";
import { Sidebar } from "./Sidebar";
import { shellRequestHandlers } from "./shellRequests";
import { useShellRequests } from "./useShellRequests";
import { useSettingsHandlers } from "./useSettingsHandlers";
import { useStartupRestore } from "./useStartupRestore";
import { useStatusMessage } from "./useStatusMessage";
import { useToastPlacement } from "./useToastPlacement";
import { useWindowClose } from "./useWindowClose";
import { WorkspaceHeader } from "./WorkspaceHeader";
import { renderWorkspace, type WorkspaceContext } from "./workspaces";
import { OnboardingTour } from "./onboarding/OnboardingTour";
import { useTour } from "./onboarding/useTour";
import { CommandPalette } from "./palette/CommandPalette";
import { usePaletteRunner } from "./palette/usePaletteRunner";
import { usePaletteShortcut } from "./palette/usePaletteShortcut";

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
  // Status lines are written in the language of the moment, which a save may just have changed.
  const say = useCallback(
    (key: CatalogKey, values?: TranslationValues) => translate(controller.getSnapshot().language, key, values),
    [controller],
  );

  const [section, setSection] = useState<ShownSectionId>("home");
  const [selectedAudioInfo, setSelectedAudioInfo] = useState<AudioFileInfo | null>(null);
  const fileChosenSinceStart = useRef(false);
  const [intents] = useState(createIntentStore);
  const [sessionSnapshot, setSessionSnapshot] = useState<TrackCheckSnapshot | null>(null);
  const [currentEntry, setCurrentEntry] = useState<HistoryEntryRef | null>(null);
  // Outlives the Track Check view, so a check finishes and is stored after its section is left.
  const [checkRunner] = useState(() => new SingleCheckRunner());
  const mounted = useRef(false);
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

  // The command palette and the introduction mount into this frame; while either of them is
  // open the keyboard belongs to them and the frame behind a modal layer is inert.
  const [paletteOpen, setPaletteOpen] = useState(false);
  const openPalette = useCallback(() => setPaletteOpen(true), []);
  const closePalette = useCallback(() => setPaletteOpen(false), []);
  const tour = useTour({ controller, section, navigateTo, closePalette });
  const onboardingOpen = tour.state !== null;
  const modalLayerOpen = paletteOpen || tour.state?.kind === "welcome";
  const isKeyboardEnabled = !paletteOpen && !onboardingOpen;
  usePaletteShortcut(onboardingOpen, openPalette);

  const openStart = useCallback(() => {
    navigateTo("home");
    intents.dispatch({ kind: "open-start" });
  }, [navigateTo, intents]);

  const { advanceOnCheckRequest } = tour;
  const requestAudioFile = useCallback(() => {
    advanceOnCheckRequest();
    navigateTo("analyzer");
    intents.dispatch({ kind: "open-audio-dialog" });
    showStatus(say("app.openAudioFile"), "info");
  }, [advanceOnCheckRequest, navigateTo, showStatus, say, intents]);

  const { advance: advanceTour } = tour;
  const onAudioInfoChange = useCallback(
    (info: AudioFileInfo) => {
      fileChosenSinceStart.current = true;
      setSelectedAudioInfo(info);
      advanceTour("file-selected");
      showStatus(say("app.selected", { fileName: info.fileName }), "success");
    },
    [showStatus, say, advanceTour],
  );

  // What the sections ask of the shell.
  useShellRequests(
    intents,
    shellRequestHandlers({
      intents,
      language: () => controller.getSnapshot().language,
      selectedAudioInfo,
      isMounted: () => mounted.current,
      navigateTo,
      openStart,
      requestAudioFile,
      showStatus,
      resumeCheck: (entry, info) => {
        fileChosenSinceStart.current = true;
        setSelectedAudioInfo(info);
        setSessionSnapshot(snapshotFromHistoryEntry(entry));
      },
      offerToProjects: setCurrentEntry,
      showIntroduction: tour.showWelcome,
    }),
  );

  const settingsHandlers = useSettingsHandlers(controller, setSection);

  const onAnalysisComplete = useCallback(() => advanceTour("analysis-completed"), [advanceTour]);
  const onRoundComplete = useCallback(() => advanceTour("ear-round-completed"), [advanceTour]);

  const onCurrentSessionCleared = useCallback(() => {
    fileChosenSinceStart.current = true;
    setSelectedAudioInfo(null);
    intents.dispatch({ kind: "recent-files-changed" });
    showStatus(say("app.currentSessionCleared"), "success");
  }, [showStatus, say, intents]);

  const palette = usePaletteRunner(language, {
    language: () => controller.getSnapshot().language,
    navigateTo,
    openStart,
    requestAudioFile,
    raiseDirectionRequest: () => intents.dispatch({ kind: "open-direction" }),
    raiseProductionRequest: () => intents.dispatch({ kind: "open-production" }),
    showStatus,
    clearCurrentSession: () => RecentFilesClient.clearCurrentSession().then(() => undefined),
    onCurrentSessionCleared,
    closePalette,
  });

  useEffect(() => {
    mounted.current = true;
    controller.scheduler.resume();
    return () => {
      mounted.current = false;
      controller.scheduler.dispose();
    };
  }, [controller]);

  useStartupRestore(controller, desktop, {
    settingsLoaded: (arrived) => {
      if (arrived) {
        setSection("home");
      }
      tour.offerIfDue();
    },
    fileChosenSinceStart: () => fileChosenSinceStart.current,
    fileRestored: (info) => {
      setSelectedAudioInfo(info);
      showStatusRef.current(say("app.restored", { fileName: info.fileName }), "info");
    },
    restoreFailed: clearStatus,
  });

  useWindowClose(controller, desktop);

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
    onboardingDemo: tour.step?.progression === "ear-round-completed",
    sessionSnapshot,
    checkRunner,
    currentEntry,
    showStatus,
    onAudioInfoChange,
    onSessionSnapshotChange: setSessionSnapshot,
    onAnalysisComplete,
    onRoundComplete,
    ...settingsHandlers,
  };

  const title = shellSectionTitle(language, section);
  const toastPlacement = useToastPlacement(frameRef, status?.id ?? null);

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
      data-touring={tour.state?.kind === "tour" ? "true" : undefined}
      data-density={settings.interfaceDensity}
      data-reduce-motion={settings.reduceMotion ? "true" : "false"}
      data-section={section}
    >
      <Sidebar
        section={section}
        inert={modalLayerOpen}
        onSelect={(id) => (id === "home" ? openStart() : navigateTo(id))}
      />
      <section
        className="workspace"
        aria-labelledby="workspace-title"
        inert={modalLayerOpen}
        aria-hidden={modalLayerOpen || undefined}
      >
        <WorkspaceHeader
          section={section}
          paletteDisabled={onboardingOpen}
          onOpenPalette={openPalette}
        />
        <div key={section} className="workspace-body workspace-body-enter" data-section={section} aria-label={title}>
          <ShellContext.Provider value={shell}>
            <IntentContext.Provider value={intents}>{renderWorkspace(section, context)}</IntentContext.Provider>
          </ShellContext.Provider>
        </div>
      </section>
      <CommandPalette
        isOpen={paletteOpen}
        commands={palette.commands}
        onClose={closePalette}
        onRunCommand={palette.run}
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
      {tour.state !== null ? (
        <OnboardingTour
          state={tour.state}
          reduceMotion={settings.reduceMotion}
          notice={status?.message ?? null}
          onStartFirstTrack={() => tour.start("first-track")}
          onStartOverview={() => tour.start("overview")}
          onNext={tour.next}
          onBack={tour.back}
          onSkip={tour.skip}
          onClose={tour.end}
        />
      ) : null}
    </main>
  );
  return <LanguageProvider language={language}>{frame}</LanguageProvider>;
}
