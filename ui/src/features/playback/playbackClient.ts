import { invoke } from "../../platform/bridge";
import type { PlaybackSlotId, PlaybackSlotState, PlaybackState } from "../../records/playback";

export type { PlaybackSlotId, PlaybackSlotState, PlaybackState } from "../../records/playback";

/** One call per playback command; every answer is the engine's whole state. */
export const PlaybackClient = {
  loadSlot(slot: PlaybackSlotId, path: string): Promise<PlaybackState> {
    return invoke("load_playback_slot", { slot, path });
  },
  clearSlot(slot: PlaybackSlotId): Promise<PlaybackState> {
    return invoke("clear_playback_slot", { slot });
  },
  play(): Promise<PlaybackState> {
    return invoke("play_playback");
  },
  pause(): Promise<PlaybackState> {
    return invoke("pause_playback");
  },
  stop(): Promise<PlaybackState> {
    return invoke("stop_playback");
  },
  selectSlot(slot: PlaybackSlotId): Promise<PlaybackState> {
    return invoke("select_playback_slot", { slot });
  },
  seek(positionSeconds: number): Promise<PlaybackState> {
    return invoke("seek_playback", { positionSeconds });
  },
  setSlotVolume(slot: PlaybackSlotId, volume: number): Promise<PlaybackState> {
    return invoke("set_playback_slot_volume", { slot, volume });
  },
  setLoudnessMatchEnabled(enabled: boolean): Promise<PlaybackState> {
    return invoke("set_playback_loudness_match_enabled", { enabled });
  },
  getState(): Promise<PlaybackState> {
    return invoke("get_playback_state");
  },
};

function emptySlot(slot: PlaybackSlotId): PlaybackSlotState {
  return {
    slot,
    status: "empty",
    loadedPath: null,
    positionSeconds: 0,
    durationSeconds: 0,
    volume: 1,
    effectiveGain: 1,
    integratedLufs: null,
    rmsDbfs: null,
    truePeakDbtp: null,
    loudnessRangeLu: null,
    stereoCorrelation: null,
    loudnessMatchGainDb: 0,
    samplePeak: null,
    sampleRate: null,
    channels: null,
    lastError: null,
  };
}

/** What the view shows before the engine has answered. */
export const EMPTY_PLAYBACK_STATE: PlaybackState = {
  status: "empty",
  activeSlot: "a",
  loudnessMatchEnabled: false,
  loudnessMatchAvailable: false,
  slots: { a: emptySlot("a"), b: emptySlot("b") },
  lastError: null,
};
