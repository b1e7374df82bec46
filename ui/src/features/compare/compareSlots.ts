// What the Compare screen derives from the player's state: labels by mode, stage, measurements.
import type { CatalogKey } from "../../i18n/translate";
import type { MasterMeasurementSummary } from "../assessment/resultComparisons";
import type { AudioFileInfo } from "../../records/audio";
import type { PlaybackSlotId, PlaybackSlotState, PlaybackState } from "../../records/playback";
import type { CompareMode } from "../../sections/sectionTypes";

export type { CompareMode };
export type CompareStage = "setup" | "workspace";
export type SlotFileInfo = Record<PlaybackSlotId, AudioFileInfo | null>;

export const SLOT_IDS: readonly PlaybackSlotId[] = ["a", "b"];

interface SlotTexts {
  label: CatalogKey;
  empty: CatalogKey;
  choose: CatalogKey;
}

const SLOT_TEXTS: Readonly<Record<CompareMode, Record<PlaybackSlotId, SlotTexts>>> = {
  reference: {
    a: { label: "reference.trackA", empty: "reference.trackEmpty", choose: "reference.chooseTrack" },
    b: { label: "reference.referenceB", empty: "reference.referenceEmpty", choose: "reference.chooseReference" },
  },
  masters: {
    a: { label: "reference.masterA", empty: "reference.masterAEmpty", choose: "reference.chooseMasterA" },
    b: { label: "reference.masterB", empty: "reference.masterBEmpty", choose: "reference.chooseMasterB" },
  },
};

export function slotTexts(mode: CompareMode, slot: PlaybackSlotId): SlotTexts {
  return SLOT_TEXTS[mode][slot];
}

export function isSlotReady(state: PlaybackState, slot: PlaybackSlotId): boolean {
  return state.slots[slot].status === "ready";
}

export function compareStage(state: PlaybackState, editing: boolean): CompareStage {
  return isSlotReady(state, "a") && isSlotReady(state, "b") && !editing ? "workspace" : "setup";
}

/** The slot the user should fill next, or null when both are ready. */
export function nextSlot(state: PlaybackState): PlaybackSlotId | null {
  if (!isSlotReady(state, "a")) {
    return "a";
  }
  return isSlotReady(state, "b") ? null : "b";
}

export function slotStatusKey(slot: PlaybackSlotState): CatalogKey {
  return `reference.status.${slot.status}`;
}

/** Measurements from the engine; format and bit depth only from the inspected file. */
export function slotMeasurements(slot: PlaybackSlotState, info: AudioFileInfo | null): MasterMeasurementSummary {
  return {
    integratedLufs: slot.integratedLufs,
    truePeakDbtp: slot.truePeakDbtp,
    loudnessRangeLu: slot.loudnessRangeLu,
    rmsDbfs: slot.rmsDbfs,
    stereoCorrelation: slot.stereoCorrelation,
    format: info?.format ?? null,
    bitDepth: info?.bitDepth ?? null,
    sampleRate: info?.sampleRate ?? slot.sampleRate,
    durationSeconds: info?.durationSeconds ?? slot.durationSeconds,
  };
}
