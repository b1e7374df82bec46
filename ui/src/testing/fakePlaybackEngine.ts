// A stand-in for the core's A/B player behind the fake shell: enough of its rules for the views.
import { EMPTY_PLAYBACK_STATE } from "../features/playback/playbackClient";
import type { PlaybackSlotId, PlaybackState } from "../records/playback";
import type { FakeShell } from "./fakeShell";
import { wavInfo } from "./fixtures";

export interface FakeEngine {
  state: PlaybackState;
  /** Per path: its integrated loudness, or a decoding failure the slot reports. */
  files: Record<string, { lufs?: number | null; corrupted?: boolean; durationSeconds?: number }>;
}

function clone(state: PlaybackState): PlaybackState {
  return structuredClone(state);
}

function recomputeMatch(state: PlaybackState) {
  const { a, b } = state.slots;
  state.loudnessMatchAvailable = a.integratedLufs !== null && b.integratedLufs !== null;
  const on = state.loudnessMatchEnabled && state.loudnessMatchAvailable;
  const quieter = on ? Math.min(a.integratedLufs as number, b.integratedLufs as number) : 0;
  for (const slot of [a, b]) {
    slot.loudnessMatchGainDb = on ? quieter - (slot.integratedLufs as number) : 0;
    slot.effectiveGain = slot.volume * 10 ** (slot.loudnessMatchGainDb / 20);
  }
}

export function installFakeEngine(shell: FakeShell, files: FakeEngine["files"] = {}): FakeEngine {
  const engine: FakeEngine = { state: clone(EMPTY_PLAYBACK_STATE), files };
  const answer = (cmd: string, change: (args: Record<string, unknown>) => void) =>
    shell.answer(cmd, (args: Record<string, unknown>) => {
      change(args);
      recomputeMatch(engine.state);
      return clone(engine.state);
    });
  shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) => wavInfo(path as string));
  shell.answer("add_recent_file", []);
  shell.answer("open_recent_file", ({ path }: Record<string, unknown>) => ({ activePath: path }));
  answer("get_playback_state", () => undefined);
  answer("load_playback_slot", (args) => {
    const slotId = args.slot as PlaybackSlotId;
    const path = args.path as string;
    const file = engine.files[path] ?? {};
    const slot = engine.state.slots[slotId];
    slot.loadedPath = path;
    slot.positionSeconds = 0;
    if (file.corrupted) {
      Object.assign(slot, { status: "corrupted", lastError: `Audio file is corrupted: bad header`, integratedLufs: null });
    } else {
      Object.assign(slot, {
        status: "ready",
        lastError: null,
        durationSeconds: file.durationSeconds ?? 30,
        integratedLufs: file.lufs === undefined ? -14 : file.lufs,
        truePeakDbtp: -1,
        loudnessRangeLu: 6,
        rmsDbfs: -17,
        stereoCorrelation: 0.8,
        sampleRate: 44100,
        channels: 2,
      });
    }
    if (engine.state.status === "empty") {
      engine.state.status = "stopped";
    }
  });
  answer("clear_playback_slot", (args) => {
    const slotId = args.slot as PlaybackSlotId;
    const volume = engine.state.slots[slotId].volume;
    engine.state.slots[slotId] = { ...clone(EMPTY_PLAYBACK_STATE).slots[slotId], volume };
  });
  answer("select_playback_slot", (args) => {
    engine.state.activeSlot = args.slot as PlaybackSlotId;
  });
  answer("play_playback", () => {
    engine.state.status = "playing";
  });
  answer("pause_playback", () => {
    engine.state.status = "paused";
  });
  answer("stop_playback", () => {
    engine.state.status = "stopped";
    engine.state.slots.a.positionSeconds = 0;
    engine.state.slots.b.positionSeconds = 0;
  });
  answer("seek_playback", (args) => {
    const seconds = args.positionSeconds as number;
    for (const slot of [engine.state.slots.a, engine.state.slots.b]) {
      slot.positionSeconds = Math.min(Math.max(seconds, 0), slot.durationSeconds);
    }
  });
  answer("set_playback_slot_volume", (args) => {
    engine.state.slots[args.slot as PlaybackSlotId].volume = args.volume as number;
  });
  answer("set_playback_loudness_match_enabled", (args) => {
    engine.state.loudnessMatchEnabled = args.enabled as boolean;
  });
  shell.answer("plugin:window|scale_factor", 1);
  shell.answer("load_references", []);
  return engine;
}
