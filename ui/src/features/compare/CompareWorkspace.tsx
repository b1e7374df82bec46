import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Button, SegmentedControl, Tabs } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import { onDragDropEvent, windowScaleFactor, type DragDropEvent } from "../../platform/bridge";
import { subscribeForEffect } from "../../platform/effectSubscription";
import { openAudioFileDialog } from "../../platform/fileDialogs";
import { useIntent, type IntentOf } from "../../sections/intents";
import { useShell } from "../../platform/shellContext";
import { DEFAULT_TARGET_ID } from "../assessment/deliveryTargets";
import { inspectAudioFile } from "../audio/audioClient";
import type { AudioFileInfo } from "../../records/audio";
import { EMPTY_PLAYBACK_STATE, PlaybackClient } from "../playback/playbackClient";
import type { PlaybackSlotId, PlaybackState } from "../../records/playback";
import { fileNameOfPath, RecentFilesClient } from "../recent/recentFilesClient";
import { ReferenceLibrary } from "../references/ReferenceLibrary";
import type { ReferencePlayerSettings } from "../settings/settingsClient";
import { SpectrumComparisonView } from "../spectrum/SpectrumComparisonView";
import { CompareFilePicker } from "./CompareFilePicker";
import { CompareListenPanel } from "./CompareListenPanel";
import { referencePlayerSettingsKey } from "./compareFormat";
import { compareKeyAction, type CompareKeyAction } from "./compareKeyboard";
import {
  compareStage,
  isSlotReady,
  nextSlot,
  SLOT_IDS,
  slotMeasurements,
  slotStatusKey,
  slotTexts,
  type CompareMode,
  type SlotFileInfo,
} from "./compareSlots";
import { slotAtPosition } from "./dropTarget";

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

type SuccessMessage = string | ((state: PlaybackState) => string);

const POLL_INTERVAL_MS = 250;
const JUMP_SECONDS = 5;

/**
 * The Compare section: two files in the player's slots A and B, heard against each other and
 * measured side by side. The engine owns the audio; this view sends commands and shows the
 * state each one answers.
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

  const [player, setPlayer] = useState<PlaybackState>(EMPTY_PLAYBACK_STATE);
  // None until the view has something to tell; until then the prompt follows the slots.
  const [message, setMessage] = useState<string | null>(null);
  // Whether the message tells of a failure: the Listen tab then shows it, not only to screen readers.
  const [messageIsFailure, setMessageIsFailure] = useState(false);
  const [busyCount, setBusyCount] = useState(0);
  const [loaded, setLoaded] = useState(false);
  const [dropTarget, setDropTarget] = useState<PlaybackSlotId | null>(null);
  const [mode, setMode] = useState<CompareMode>("reference");
  const [view, setView] = useState<CompareView>("listen");
  const [editing, setEditing] = useState(false);
  const [targetId, setTargetId] = useState<string>(DEFAULT_TARGET_ID);
  const [fileInfo, setFileInfo] = useState<SlotFileInfo>({ a: null, b: null });
  // A project's request waits here until the engine's state has arrived.
  const [projectLoadRequest, setProjectLoadRequest] = useState<IntentOf<"open-in-compare"> | null>(null);
  useIntent("open-in-compare", setProjectLoadRequest);
  const busy = busyCount > 0;

  const alive = useRef(true);
  const appliedSettingsKey = useRef("");
  const lastAutoLoadedPath = useRef<string | null>(null);
  const handledRequest = useRef<IntentOf<"open-in-compare"> | null>(null);
  const scaleFactor = useRef(1);
  const pickers = useRef<Record<PlaybackSlotId, HTMLDivElement | null>>({ a: null, b: null });
  // The newest load of a slot wins; an older one that answers later is not shown.
  const loadGeneration = useRef<Record<PlaybackSlotId, number>>({ a: 0, b: 0 });
  const backfilling = useRef<Record<PlaybackSlotId, string | null>>({ a: null, b: null });

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const storeState = useCallback((state: PlaybackState) => {
    if (alive.current) {
      setPlayer(state);
    }
  }, []);

  const startBusy = () => setBusyCount((count) => count + 1);
  const endBusy = () => {
    if (alive.current) {
      setBusyCount((count) => Math.max(0, count - 1));
    }
  };

  const report = useCallback(
    (text: string) => {
      if (alive.current) {
        setMessage(text);
        setMessageIsFailure(false);
        onStatusChange(text);
      }
    },
    [onStatusChange],
  );

  const showFailure = useCallback(
    (error: unknown) => {
      if (alive.current) {
        setMessage(describeCommandError(language, error));
        setMessageIsFailure(true);
      }
    },
    [language],
  );

  const labelOf = useCallback((slot: PlaybackSlotId) => t(slotTexts(mode, slot).label), [t, mode]);

  const runPlaybackAction = async (
    action: () => Promise<PlaybackState>,
    success: SuccessMessage,
    failureKey: CatalogKey,
    followUp?: (state: PlaybackState) => void,
  ) => {
    startBusy();
    try {
      const state = await action();
      if (!alive.current) {
        return;
      }
      const text = typeof success === "function" ? success(state) : success;
      storeState(state);
      followUp?.(state);
      report(text);
    } catch (error) {
      if (alive.current) {
        showFailure(error);
        onStatusChange(t(failureKey));
      }
    } finally {
      endBusy();
    }
  };

  const loadIntoSlot = async (slot: PlaybackSlotId, path: string, makeCurrent: boolean): Promise<boolean> => {
    const generation = ++loadGeneration.current[slot];
    const superseded = () => !alive.current || loadGeneration.current[slot] !== generation;
    const label = labelOf(slot);
    startBusy();
    try {
      const info = await inspectAudioFile(path);
      if (superseded()) {
        return false;
      }
      setFileInfo((previous) => ({ ...previous, [slot]: info }));
      await RecentFilesClient.addRecentFile(info.path);
      if (makeCurrent) {
        await RecentFilesClient.openRecentFile(info.path);
        if (superseded()) {
          return false;
        }
        lastAutoLoadedPath.current = info.path;
        onAudioInfoChange(info);
      }
      let state = await PlaybackClient.loadSlot(slot, info.path);
      if (superseded()) {
        return false;
      }
      if (state.slots[state.activeSlot].status !== "ready") {
        // A fresh file becomes audible when the active slot has nothing to play.
        state = await PlaybackClient.selectSlot(slot);
        if (superseded()) {
          return false;
        }
      }
      const loadedSlot = state.slots[slot];
      const text = loadedSlot.lastError
        ? t("reference.slotStatusResult", { slot: label, status: t(slotStatusKey(loadedSlot)).toLowerCase() })
        : t("reference.slotLoaded", { slot: label });
      storeState(state);
      if (isSlotReady(state, "a") && isSlotReady(state, "b")) {
        setEditing(false);
        setView("listen");
      }
      report(text);
      return loadedSlot.status === "ready";
    } catch (error) {
      if (!superseded()) {
        showFailure(error);
        onStatusChange(t("reference.loadFailed", { slot: label }));
      }
      return false;
    } finally {
      endBusy();
    }
  };

  // The newest procedures, for subscriptions and effects that outlive a render.
  const latest = useRef({ loadIntoSlot, runPlaybackAction });
  latest.current = { loadIntoSlot, runPlaybackAction };

  // ---- the engine's state on opening
  useEffect(() => {
    let current = true;
    PlaybackClient.getState().then(
      (state) => {
        if (current) {
          setPlayer(state);
          setLoaded(true);
        }
      },
      () => {
        if (current) {
          setLoaded(true);
        }
      },
    );
    return () => {
      current = false;
    };
  }, []);

  // ---- saved volumes and matching replace whatever the engine held
  useEffect(() => {
    const key = referencePlayerSettingsKey(referencePlayerSettings);
    if (key === appliedSettingsKey.current) {
      return;
    }
    appliedSettingsKey.current = key;
    const { trackAVolume, referenceBVolume, loudnessMatchEnabled } = referencePlayerSettings;
    (async () => {
      try {
        await PlaybackClient.setSlotVolume("a", trackAVolume);
        await PlaybackClient.setSlotVolume("b", referenceBVolume);
        storeState(await PlaybackClient.setLoudnessMatchEnabled(loudnessMatchEnabled));
      } catch (error) {
        if (alive.current) {
          showFailure(error);
        }
      }
    })();
  }, [referencePlayerSettings, language, storeState]);

  const saveSettingsFrom = (state: PlaybackState) => {
    const settings: ReferencePlayerSettings = {
      trackAVolume: state.slots.a.volume,
      referenceBVolume: state.slots.b.volume,
      loudnessMatchEnabled: state.loudnessMatchEnabled,
    };
    // These values are the engine's already: when they come back as props, nothing is re-sent.
    appliedSettingsKey.current = referencePlayerSettingsKey(settings);
    onReferencePlayerSettingsChange(settings);
  };

  // ---- polling while playing
  const playing = player.status === "playing";
  useEffect(() => {
    if (!playing) {
      return;
    }
    let current = true;
    const timer = window.setInterval(() => {
      PlaybackClient.getState().then(
        (state) => {
          if (current) {
            setPlayer(state);
          }
        },
        () => undefined,
      );
    }, POLL_INTERVAL_MS);
    return () => {
      current = false;
      window.clearInterval(timer);
    };
  }, [playing]);

  const selectedPath = selectedAudioInfo?.path ?? null;
  const selectedPathRef = useRef(selectedPath);
  selectedPathRef.current = selectedPath;

  // ---- a project's request (before the selected file, which it may name too)
  useEffect(() => {
    if (!inShell || !loaded || !projectLoadRequest || projectLoadRequest === handledRequest.current) {
      return;
    }
    const request = projectLoadRequest;
    handledRequest.current = request;
    // The request is newer than whatever file was selected before it: that one is not loaded now.
    lastAutoLoadedPath.current = selectedPathRef.current ?? request.trackPath;
    setMode(request.mode);
    void (async () => {
      const { loadIntoSlot: load } = latest.current;
      const hasReference = request.referencePath !== null && request.referencePath !== request.trackPath;
      try {
        if (!hasReference) {
          storeState(await PlaybackClient.clearSlot("b"));
          if (alive.current) {
            setFileInfo((previous) => ({ ...previous, b: null }));
          }
        }
      } catch (error) {
        failRequest(error);
        return;
      }
      if (!(await load("a", request.trackPath, true))) {
        return;
      }
      if (hasReference && !(await load("b", request.referencePath as string, false))) {
        return;
      }
      try {
        storeState(await PlaybackClient.selectSlot("a"));
        report(t("reference.projectVersionReady", { fileName: fileNameOfPath(request.trackPath) }));
      } catch (error) {
        failRequest(error);
      }
    })();
    function failRequest(error: unknown) {
      if (alive.current) {
        showFailure(error);
        onStatusChange(t("reference.projectVersionFailed"));
      }
    }
  }, [inShell, loaded, projectLoadRequest, language, onStatusChange, report, storeState, t]);

  // ---- the file selected anywhere in the application goes into A
  useEffect(() => {
    if (!inShell || !loaded || selectedPath === null) {
      return;
    }
    if (selectedPath === player.slots.a.loadedPath || selectedPath === lastAutoLoadedPath.current) {
      return;
    }
    lastAutoLoadedPath.current = selectedPath;
    void latest.current.loadIntoSlot("a", selectedPath, true);
  }, [inShell, loaded, selectedPath, player.slots.a.loadedPath]);

  // ---- file details of files the engine held before the view opened
  const pathA = player.slots.a.loadedPath;
  const pathB = player.slots.b.loadedPath;
  useEffect(() => {
    if (!loaded) {
      return;
    }
    const paths: Record<PlaybackSlotId, string | null> = { a: pathA, b: pathB };
    for (const slot of SLOT_IDS) {
      const path = paths[slot];
      if (path === null || fileInfo[slot]?.path === path || backfilling.current[slot] === path) {
        continue;
      }
      backfilling.current[slot] = path;
      inspectAudioFile(path).then(
        (info) => {
          if (alive.current) {
            setFileInfo((previous) => (previous[slot]?.path === info.path ? previous : { ...previous, [slot]: info }));
          }
        },
        () => undefined,
      );
    }
  }, [loaded, pathA, pathB, fileInfo]);

  // ---- drops on the pickers
  useEffect(() => {
    if (!inShell) {
      return;
    }
    windowScaleFactor().then(
      (scale) => {
        scaleFactor.current = scale;
      },
      () => undefined,
    );
    const rectOf = (slot: PlaybackSlotId) => pickers.current[slot]?.getBoundingClientRect() ?? null;
    const onEvent = (event: DragDropEvent) => {
      if (event.type === "leave") {
        setDropTarget(null);
        return;
      }
      const slot = slotAtPosition(event.position, scaleFactor.current, { a: rectOf("a"), b: rectOf("b") });
      if (event.type !== "drop") {
        setDropTarget(slot);
        return;
      }
      setDropTarget(null);
      const first = event.paths[0];
      if (slot !== null && first !== undefined) {
        void latest.current.loadIntoSlot(slot, first, slot === "a");
      }
    };
    return subscribeForEffect(onDragDropEvent, onEvent);
  }, [inShell]);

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
      showFailure(error);
      onStatusChange(t("audioIntake.dialogUnavailable"));
      return;
    }
    if (path !== null) {
      await loadIntoSlot(slot, path, slot === "a");
    }
  };

  const selectSlot = (slot: PlaybackSlotId) =>
    runPlaybackAction(
      () => PlaybackClient.selectSlot(slot),
      t("reference.slotSelected", { slot: labelOf(slot) }),
      "reference.switchFailed",
    );

  const togglePlayback = () =>
    player.status === "playing"
      ? runPlaybackAction(() => PlaybackClient.pause(), t("reference.playbackPaused"), "reference.pauseFailed")
      : runPlaybackAction(() => PlaybackClient.play(), t("reference.playbackStarted"), "reference.playbackFailed");

  const stopPlayback = () =>
    runPlaybackAction(() => PlaybackClient.stop(), t("reference.playbackStopped"), "reference.stopFailed");

  const seekTo = (seconds: number, successKey: CatalogKey) =>
    runPlaybackAction(() => PlaybackClient.seek(seconds), t(successKey), "reference.seekFailed");

  const jump = (direction: -1 | 1) => {
    const active = player.slots[player.activeSlot];
    const target = active.positionSeconds + direction * JUMP_SECONDS;
    const limited = Number.isFinite(target) ? Math.min(Math.max(target, 0), active.durationSeconds) : 0;
    return seekTo(Number.isFinite(limited) ? limited : 0, direction < 0 ? "reference.jumpedBackward" : "reference.jumpedForward");
  };

  const setVolume = (slot: PlaybackSlotId, volume: number) =>
    runPlaybackAction(
      () => PlaybackClient.setSlotVolume(slot, volume),
      t("reference.volumeUpdated", { slot: labelOf(slot) }),
      "reference.volumeFailed",
      saveSettingsFrom,
    );

  const commitVolume = (slot: PlaybackSlotId, volume: number) =>
    onReferencePlayerSettingsCommit(slot === "a" ? { trackAVolume: volume } : { referenceBVolume: volume });

  const setLoudnessMatch = (enabled: boolean) =>
    runPlaybackAction(
      () => PlaybackClient.setLoudnessMatchEnabled(enabled),
      t(enabled ? "reference.loudnessMatchEnabled" : "reference.loudnessMatchDisabled"),
      "reference.loudnessMatchFailed",
      saveSettingsFrom,
    );

  const changeFiles = () => {
    if (player.status === "playing") {
      void togglePlayback();
    }
    // The last load's news is old by now: the line says what the pair needs next.
    setMessage(null);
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
  const keyState = useRef({ busy, keyActions });
  keyState.current = { busy, keyActions };

  const keyboardActive = isKeyboardEnabled && view === "listen" && stage === "workspace";
  useEffect(() => {
    if (!keyboardActive) {
      return;
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (keyState.current.busy) {
        return;
      }
      const action = compareKeyAction(event);
      if (action === null) {
        return;
      }
      event.preventDefault();
      keyState.current.keyActions[action]();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [keyboardActive]);

  // ---- layout
  const readyCount = (aReady ? 1 : 0) + (bReady ? 1 : 0);
  const shownMessage =
    message ?? t(aReady ? (bReady ? "reference.pairReady" : "reference.chooseFileB") : "reference.ready");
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
                ref={(element) => {
                  pickers.current[slot] = element;
                }}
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
                messageIsFailure={messageIsFailure}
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
