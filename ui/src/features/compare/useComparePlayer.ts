import { useCallback, useEffect, useRef, useState } from "react";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import type { AudioFileInfo } from "../../records/audio";
import type { PlaybackSlotId, PlaybackState } from "../../records/playback";
import { inspectAudioFile } from "../audio/audioClient";
import { EMPTY_PLAYBACK_STATE, PlaybackClient } from "../playback/playbackClient";
import { RecentFilesClient } from "../recent/recentFilesClient";
import type { ReferencePlayerSettings } from "../settings/settingsClient";
import { usePlayerSettingsSync } from "./usePlayerSettingsSync";
import { isSlotReady, SLOT_IDS, slotStatusKey, slotTexts, type CompareMode, type SlotFileInfo } from "./compareSlots";

export type SuccessMessage = string | ((state: PlaybackState) => string);

const POLL_INTERVAL_MS = 250;

export interface ComparePlayerOptions {
  mode: CompareMode;
  referencePlayerSettings: ReferencePlayerSettings;
  onAudioInfoChange: (info: AudioFileInfo) => void;
  onReferencePlayerSettingsChange: (settings: ReferencePlayerSettings) => void;
  onStatusChange: (message: string) => void;
  /** Both slots hold a playable file after a load. */
  onPairReady: () => void;
}

/**
 * The player session behind Compare: the engine's state, the files in the slots and the line
 * that tells what the last command did. The engine owns the audio; this sends commands and
 * keeps the state each one answers.
 */
export function useComparePlayer(options: ComparePlayerOptions) {
  const { mode, referencePlayerSettings, onAudioInfoChange, onReferencePlayerSettingsChange, onStatusChange } = options;
  const language = useLanguage();
  const t = useT();

  const [player, setPlayer] = useState<PlaybackState>(EMPTY_PLAYBACK_STATE);
  // None until the view has something to tell; until then the prompt follows the slots.
  const [message, setMessage] = useState<string | null>(null);
  // Whether the message tells of a failure: the Listen tab then shows it, not only to screen readers.
  const [messageIsFailure, setMessageIsFailure] = useState(false);
  const [busyCount, setBusyCount] = useState(0);
  const [loaded, setLoaded] = useState(false);
  const [fileInfo, setFileInfo] = useState<SlotFileInfo>({ a: null, b: null });

  const alive = useRef(true);
  /** The last file put into A on the application's behalf, so the same one is not loaded twice. */
  const lastAutoLoadedPath = useRef<string | null>(null);
  // The newest load of a slot wins; an older one that answers later is not shown.
  const loadGeneration = useRef<Record<PlaybackSlotId, number>>({ a: 0, b: 0 });
  const backfilling = useRef<Record<PlaybackSlotId, string | null>>({ a: null, b: null });

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const isAlive = useCallback(() => alive.current, []);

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

  /** A failed command: the view tells why, the status line what failed. */
  const fail = (error: unknown, status: string) => {
    if (alive.current) {
      showFailure(error);
      onStatusChange(status);
    }
  };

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
      fail(error, t(failureKey));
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
        options.onPairReady();
      }
      report(text);
      return loadedSlot.status === "ready";
    } catch (error) {
      if (!superseded()) {
        fail(error, t("reference.loadFailed", { slot: label }));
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

  const saveSettingsFrom = usePlayerSettingsSync(
    referencePlayerSettings,
    storeState,
    showFailure,
    onReferencePlayerSettingsChange,
  );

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

  return {
    player,
    loaded,
    busy: busyCount > 0,
    fileInfo,
    setFileInfo,
    message,
    messageIsFailure,
    clearMessage: () => setMessage(null),
    isAlive,
    labelOf,
    storeState,
    report,
    showFailure,
    fail,
    runPlaybackAction,
    loadIntoSlot,
    saveSettingsFrom,
    lastAutoLoadedPath,
    latest,
  };
}

export type ComparePlayer = ReturnType<typeof useComparePlayer>;
