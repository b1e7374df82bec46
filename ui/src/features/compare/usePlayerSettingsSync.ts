import { useEffect, useRef } from "react";
import type { PlaybackState } from "../../records/playback";
import { PlaybackClient } from "../playback/playbackClient";
import type { ReferencePlayerSettings } from "../settings/settingsClient";
import { referencePlayerSettingsKey } from "./compareFormat";

/**
 * Keeps the engine's volumes and loudness matching and the stored settings alike: saved values
 * replace whatever the engine held, and values the user changed in the engine are stored.
 * Returns the function that stores them from the engine's answer.
 */
export function usePlayerSettingsSync(
  settings: ReferencePlayerSettings,
  storeState: (state: PlaybackState) => void,
  showFailure: (error: unknown) => void,
  onSettingsChange: (settings: ReferencePlayerSettings) => void,
): (state: PlaybackState) => void {
  const appliedKey = useRef("");

  useEffect(() => {
    const key = referencePlayerSettingsKey(settings);
    if (key === appliedKey.current) {
      return;
    }
    appliedKey.current = key;
    const { trackAVolume, referenceBVolume, loudnessMatchEnabled } = settings;
    (async () => {
      try {
        await PlaybackClient.setSlotVolume("a", trackAVolume);
        await PlaybackClient.setSlotVolume("b", referenceBVolume);
        storeState(await PlaybackClient.setLoudnessMatchEnabled(loudnessMatchEnabled));
      } catch (error) {
        showFailure(error);
      }
    })();
  }, [settings, storeState, showFailure]);

  return (state: PlaybackState) => {
    const stored: ReferencePlayerSettings = {
      trackAVolume: state.slots.a.volume,
      referenceBVolume: state.slots.b.volume,
      loudnessMatchEnabled: state.loudnessMatchEnabled,
    };
    // These values are the engine's already: when they come back as props, nothing is re-sent.
    appliedKey.current = referencePlayerSettingsKey(stored);
    onSettingsChange(stored);
  };
}
