import type { Translator } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import type { PlaybackSlotId } from "../../records/playback";
import { PlaybackClient } from "../playback/playbackClient";
import type { ComparePlayer } from "./useComparePlayer";

const JUMP_SECONDS = 5;

/** The player's controls as engine commands, each reporting what it did or why it failed. */
export function comparePlayerActions(session: ComparePlayer, t: Translator) {
  const { player, labelOf, runPlaybackAction, saveSettingsFrom } = session;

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

  const setLoudnessMatch = (enabled: boolean) =>
    runPlaybackAction(
      () => PlaybackClient.setLoudnessMatchEnabled(enabled),
      t(enabled ? "reference.loudnessMatchEnabled" : "reference.loudnessMatchDisabled"),
      "reference.loudnessMatchFailed",
      saveSettingsFrom,
    );

  return { selectSlot, togglePlayback, stopPlayback, seekTo, jump, setVolume, setLoudnessMatch };
}
