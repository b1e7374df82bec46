import { lazy, Suspense, type ReactNode } from "react";
import { InlineStatus, type StatusTone } from "../components/UiKit";
import { translate, type Language } from "../i18n/translate";
import type { AudioFileInfo } from "../records/audio";
import type { AppSettings, ReferencePlayerSettings } from "../features/settings/settingsClient";
import { SettingsWorkspace } from "../features/settings/SettingsWorkspace";
import type { AnalysisHistoryEntry } from "../records/history";
import type { SingleCheckRunner } from "../features/track-check/singleCheckRunner";
import { TrackCheckWorkspace } from "../features/track-check/TrackCheckWorkspace";
import { CompareWorkspace } from "../features/compare/CompareWorkspace";
import { ProjectsWorkspace } from "../features/projects/ProjectsWorkspace";
import { ToolsWorkspace } from "../features/tools/ToolsWorkspace";
import { StartWorkspace } from "../features/start/StartWorkspace";
import { startClient } from "../features/start/startClient";
import type { ShownSectionId } from "./sections";
import type { HistoryEntryRef, TrackCheckSnapshot } from "../sections/sectionTypes";

/**
 * Everything the shell hands to the workspace of the current section. What a section asks of the
 * shell goes through the intent store instead.
 */
export interface WorkspaceContext {
  language: Language;
  /** Decided once by the shell: inside the desktop application. */
  desktop: boolean;
  settings: AppSettings;
  selectedAudioInfo: AudioFileInfo | null;
  isKeyboardEnabled: boolean;
  onboardingDemo: boolean;
  sessionSnapshot: TrackCheckSnapshot | null;
  checkRunner: SingleCheckRunner;
  currentEntry: HistoryEntryRef | null;
  showStatus: (message: string, tone?: StatusTone) => void;
  onAudioInfoChange: (info: AudioFileInfo) => void;
  onSessionSnapshotChange: (snapshot: TrackCheckSnapshot | null) => void;
  onAnalysisComplete: () => void;
  onRoundComplete: () => void;
  onReferencePlayerSettingsChange: (referencePlayer: ReferencePlayerSettings) => void;
  onReferencePlayerSettingsCommit: (partial: Partial<ReferencePlayerSettings>) => void;
  onSaveSettings: (settings: AppSettings) => Promise<AppSettings>;
  onSettingsSaved: (settings: AppSettings) => void;
}

// Ear training is a module of its own, fetched the first time the section opens.
const EarTrainingWorkspace = lazy(() =>
  import("../features/ear-training/EarTrainingWorkspace").then((module) => ({ default: module.EarTrainingWorkspace })),
);

/** Track Check hands over the stored history entry; a bare reference cannot become a version. */
function storedEntryOf(entry: HistoryEntryRef | null): AnalysisHistoryEntry | null {
  return entry !== null && "id" in entry && "createdAtMs" in entry ? (entry as AnalysisHistoryEntry) : null;
}

/** The workspace of a section, mounted with the values and callbacks of the context. */
export function renderWorkspace(section: ShownSectionId, context: WorkspaceContext): ReactNode {
  switch (section) {
    case "analyzer":
      return (
        <TrackCheckWorkspace
          selectedAudioInfo={context.selectedAudioInfo}
          showTechnicalDetailsByDefault={context.settings.showTechnicalDetailsByDefault}
          sessionSnapshot={context.sessionSnapshot}
          checkRunner={context.checkRunner}
          onAudioInfoChange={context.onAudioInfoChange}
          onSessionSnapshotChange={context.onSessionSnapshotChange}
          onAnalysisComplete={context.onAnalysisComplete}
          onStatusChange={context.showStatus}
        />
      );
    case "settings":
      return (
        <SettingsWorkspace
          settings={context.settings}
          onSaveSettings={context.onSaveSettings}
          onSettingsSaved={context.onSettingsSaved}
          onStatusChange={context.showStatus}
        />
      );
    case "training":
      return (
        <Suspense
          fallback={
            <InlineStatus tone="info" className="workspace-loading">
              {translate(context.language, "training.loading")}
            </InlineStatus>
          }
        >
          <EarTrainingWorkspace
            isKeyboardEnabled={context.isKeyboardEnabled}
            onboardingDemo={context.onboardingDemo}
            onRoundComplete={context.onRoundComplete}
            onStatusChange={context.showStatus}
          />
        </Suspense>
      );
    case "reference":
      return (
        <CompareWorkspace
          selectedAudioInfo={context.selectedAudioInfo}
          referencePlayerSettings={context.settings.referencePlayer}
          showTechnicalDetailsByDefault={context.settings.showTechnicalDetailsByDefault}
          isKeyboardEnabled={context.isKeyboardEnabled}
          onAudioInfoChange={context.onAudioInfoChange}
          onReferencePlayerSettingsChange={context.onReferencePlayerSettingsChange}
          onReferencePlayerSettingsCommit={context.onReferencePlayerSettingsCommit}
          onStatusChange={context.showStatus}
        />
      );
    case "home":
      return (
        <StartWorkspace
          client={startClient}
          hasBridge={context.desktop}
        />
      );
    case "projects":
      return (
        <ProjectsWorkspace
          currentEntry={storedEntryOf(context.currentEntry)}
          onStatusChange={context.showStatus}
        />
      );
    case "bpm":
      return (
        <ToolsWorkspace
          isKeyboardEnabled={context.isKeyboardEnabled}
          onStatusChange={context.showStatus}
        />
      );
  }
}
