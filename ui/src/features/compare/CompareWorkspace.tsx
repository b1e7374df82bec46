import { useMemo, useState } from "react";
import { Button, SegmentedControl, Tabs } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { openAudioFileDialog } from "../../platform/fileDialogs";
import { useShell } from "../../platform/shellContext";
import { DEFAULT_TARGET_ID } from "../assessment/deliveryTargets";
import type { AudioFileInfo } from "../../records/audio";
import type { PlaybackSlotId } from "../../records/playback";
import { fileNameOfPath } from "../recent/recentFilesClient";
import { ReferenceLibrary } from "../references/ReferenceLibrary";
import type { ReferencePlayerSettings } from "../settings/settingsClient";
import { SpectrumComparisonView } from "../spectrum/SpectrumComparisonView";
import { CompareFilePicker } from "./CompareFilePicker";
import { CompareListenPanel } from "./CompareListenPanel";
import { comparePlayerActions } from "./comparePlayerActions";
import type { CompareKeyAction } from "./compareKeyboard";
import {
  compareStage,
  isSlotReady,
  nextSlot,
  SLOT_IDS,
  slotMeasurements,
  type CompareMode,
} from "./compareSlots";
import { useCompareDrops } from "./useCompareDrops";
import { useCompareKeys } from "./useCompareKeys";
import { useCompareLoadRequests } from "./useCompareLoadRequests";
import { useComparePlayer } from "./useComparePlayer";

export interface CompareWorkspaceProps {
  selectedAudioInfo: AudioFileInfo | null;
  referencePlayerSettings: ReferencePlayerSettings;
  showTechnicalDetailsByDefault: boolean;
  isKeyboardEnabled: boolean;
  onAudioInfoChange: (info: AudioFileInfo) => void;
  onReferencePlayerSettingsChange: (settings: ReferencePlayerSettings) => void;
  onReferencePlayerSettingsCommit: (partial: Partial<ReferencePlayerSettings>) => void;
  onStatusChange: (message: string) => void;
}

export type CompareView = "listen" | "spectrum";

/**
 * The Compare section: two files in the player's slots A and B, heard against each other and
 * measured side by side. The player session keeps the engine's state; this view lays it out and
 * turns the user's actions into the engine's commands.
 */
export function CompareWorkspace(props: CompareWorkspaceProps) {
  const language = useLanguage();
  const {
    selectedAudioInfo,
    referencePlayerSettings,
    showTechnicalDetailsByDefault,
    isKeyboardEnabled,
    onAudioInfoChange,
    onReferencePlayerSettingsChange,
    onReferencePlayerSettingsCommit,
    onStatusChange,
  } = props;
  const t = useT();
  const { desktop: inShell } = useShell();

  const [mode, setMode] = useState<CompareMode>("reference");
  const [view, setView] = useState<CompareView>("listen");
  const [editing, setEditing] = useState(false);
  const [targetId, setTargetId] = useState<string>(DEFAULT_TARGET_ID);

  const session = useComparePlayer({
    mode,
    referencePlayerSettings,
    onAudioInfoChange,
    onReferencePlayerSettingsChange,
    onStatusChange,
    onPairReady: () => {
      setEditing(false);
      setView("listen");
    },
  });
  const { player, busy, fileInfo, labelOf, loadIntoSlot } = session;
  useCompareLoadRequests(session, inShell, selectedAudioInfo?.path ?? null, setMode);
  const { dropTarget, pickerRef } = useCompareDrops(inShell, (slot, path) => void loadIntoSlot(slot, path, slot === "a"));

  // ---- derived
  const aReady = isSlotReady(player, "a");
  const bReady = isSlotReady(player, "b");
  const stage = compareStage(player, editing);
  const next = nextSlot(player);
  const activeReady = isSlotReady(player, player.activeSlot);
  const measurementsA = useMemo(() => slotMeasurements(player.slots.a, fileInfo.a), [player.slots.a, fileInfo.a]);
  const measurementsB = useMemo(() => slotMeasurements(player.slots.b, fileInfo.b), [player.slots.b, fileInfo.b]);

  // ---- actions
  const chooseFile = async (slot: PlaybackSlotId) => {
    let path: string | null;
    try {
      path = await openAudioFileDialog();
    } catch (error) {
      session.showFailure(error);
      onStatusChange(t("audioIntake.dialogUnavailable"));
      return;
    }
    if (path !== null) {
      await loadIntoSlot(slot, path, slot === "a");
    }
  };

  const { selectSlot, togglePlayback, stopPlayback, seekTo, jump, setVolume, setLoudnessMatch } = comparePlayerActions(
    session,
    t,
  );

  const commitVolume = (slot: PlaybackSlotId, volume: number) =>
    onReferencePlayerSettingsCommit(slot === "a" ? { trackAVolume: volume } : { referenceBVolume: volume });

  const changeFiles = () => {
    if (player.status === "playing") {
      void togglePlayback();
    }
    // The last load's news is old by now: the line says what the pair needs next.
    session.clearMessage();
    setEditing(true);
  };

  const keyActions: Record<CompareKeyAction, () => void> = {
    playPause: () => {
      if (player.status === "playing" || activeReady) {
        void togglePlayback();
      }
    },
    stop: () => activeReady && void stopPlayback(),
    selectA: () => aReady && void selectSlot("a"),
    selectB: () => bReady && void selectSlot("b"),
    back: () => activeReady && void jump(-1),
    forward: () => activeReady && void jump(1),
  };
  useCompareKeys(isKeyboardEnabled && view === "listen" && stage === "workspace", busy, keyActions);

  // ---- layout
  const readyCount = (aReady ? 1 : 0) + (bReady ? 1 : 0);
  const shownMessage =
    session.message ?? t(aReady ? (bReady ? "reference.pairReady" : "reference.chooseFileB") : "reference.ready");
  const footerText = player.lastError ? describeCommandError(language, player.lastError) : shownMessage;

  return (
    <div className="reference-player" data-stage={stage} data-mode={mode}>
      <header className="compare-intro">
        <div>
          <p>{t(mode === "masters" ? "reference.mastersSubtitle" : "reference.subtitle")}</p>
          <small>{t("reference.localFilesNote")}</small>
        </div>
        <SegmentedControl
          ariaLabel={t("reference.mode")}
          activeValue={mode}
          onChange={setMode}
          options={[
            { value: "reference", label: t("reference.modeReference") },
            { value: "masters", label: t("reference.modeMasters") },
          ]}
        />
      </header>

      {stage === "setup" ? (
        <section className="compare-setup" aria-labelledby="compare-setup-title">
          <header className="compare-setup-heading">
            <div>
              <h3 id="compare-setup-title">{t("reference.setupTitle")}</h3>
              {readyCount < 2 ? <p>{t("reference.setupHint")}</p> : null}
            </div>
            <strong className="compare-setup-progress">{t("reference.setupProgress", { count: readyCount })}</strong>
          </header>
          <div
            className="compare-pickers"
            data-tour="compare-files"
            role="group"
            aria-label={t(mode === "masters" ? "reference.masterFileSlotsAria" : "reference.fileSlotsAria")}
          >
            {SLOT_IDS.map((slot) => (
              <CompareFilePicker
                key={slot}
                ref={pickerRef(slot)}
                mode={mode}
                slot={slot}
                state={player.slots[slot]}
                isDropTarget={dropTarget === slot}
                isNext={next === slot}
                busy={busy}
                onChoose={() => void chooseFile(slot)}
              />
            ))}
          </div>
          {mode === "reference" ? (
            <ReferenceLibrary
              disabled={busy}
              onLoadReference={(path) => void loadIntoSlot("b", path, false)}
              onStatusChange={onStatusChange}
            />
          ) : null}
          <footer className="compare-setup-footer">
            <p className="compare-status" role="status">
              {footerText}
            </p>
            {aReady && bReady ? (
              <Button variant="primary" onClick={() => setEditing(false)}>
                {t("reference.returnToListening")}
              </Button>
            ) : null}
          </footer>
        </section>
      ) : (
        <section className="compare-workspace" aria-labelledby="compare-pair-title">
          <header className="compare-pair" data-tour="compare-files">
            <div>
              <h3 id="compare-pair-title">{t("reference.workspaceTitle")}</h3>
              <p className="compare-pair-files">
                <span data-side="a">{pairName(player.slots.a.loadedPath, labelOf("a"))}</span>
                <span className="compare-pair-separator">A/B</span>
                <span data-side="b">{pairName(player.slots.b.loadedPath, labelOf("b"))}</span>
              </p>
            </div>
            <Button onClick={changeFiles}>{t("reference.changeFiles")}</Button>
          </header>
          <Tabs
            ariaLabel={t("reference.viewAria")}
            idPrefix="compare-tab"
            panelId="compare-panel"
            activeId={view}
            onChange={setView}
            items={[
              { id: "listen", label: t("reference.viewListen") },
              { id: "spectrum", label: t("reference.viewSpectrum") },
            ]}
          />
          <div id="compare-panel" role="tabpanel" aria-labelledby={`compare-tab-${view}`}>
            {view === "listen" ? (
              <CompareListenPanel
                mode={mode}
                player={player}
                busy={busy}
                showTechnicalDetailsByDefault={showTechnicalDetailsByDefault}
                measurementsA={measurementsA}
                measurementsB={measurementsB}
                targetId={targetId}
                message={shownMessage}
                messageIsFailure={session.messageIsFailure}
                onTargetChange={setTargetId}
                onSelectSlot={(slot) => void selectSlot(slot)}
                onTogglePlayback={() => void togglePlayback()}
                onStop={() => void stopPlayback()}
                onToStart={() => void seekTo(0, "reference.startPosition")}
                onJump={(direction) => void jump(direction)}
                onSeek={(seconds) => seekTo(seconds, "reference.positionUpdated")}
                onVolume={setVolume}
                onVolumeCommit={commitVolume}
                onLoudnessMatch={(enabled) => void setLoudnessMatch(enabled)}
              />
            ) : (
              <SpectrumComparisonView
                aPath={player.slots.a.loadedPath}
                bPath={player.slots.b.loadedPath}
                aLabel={labelOf("a")}
                bLabel={labelOf("b")}
                onStatusChange={onStatusChange}
              />
            )}
          </div>
        </section>
      )}
    </div>
  );
}

function pairName(path: string | null, label: string): string {
  return path !== null ? fileNameOfPath(path) : label;
}
