import { useCallback, useMemo } from "react";
import type { AppSettings, ReferencePlayerSettings } from "../features/settings/settingsClient";
import { normalizeSectionId, type ShownSectionId } from "./sections";
import { diffSettings, type SettingsController } from "./settingsController";

/** What the Settings and Compare sections change of the stored settings, through the controller. */
export function useSettingsHandlers(controller: SettingsController, showSection: (section: ShownSectionId) => void) {
  const onSaveSettings = useCallback(
    (next: AppSettings) => controller.saveNow(diffSettings(controller.getSnapshot(), next)),
    [controller],
  );

  const onSettingsSaved = useCallback(
    (stored: AppSettings) => {
      controller.adopt(stored);
      showSection(normalizeSectionId(stored.activeSection) as ShownSectionId);
    },
    [controller, showSection],
  );

  const onReferencePlayerSettingsChange = useCallback(
    (referencePlayer: ReferencePlayerSettings) => controller.schedule({ referencePlayer }),
    [controller],
  );

  const onReferencePlayerSettingsCommit = useCallback(
    (partial: Partial<ReferencePlayerSettings>) => {
      controller.saveNow({ referencePlayer: partial }).catch(() => undefined);
    },
    [controller],
  );

  return useMemo(
    () => ({ onSaveSettings, onSettingsSaved, onReferencePlayerSettingsChange, onReferencePlayerSettingsCommit }),
    [onSaveSettings, onSettingsSaved, onReferencePlayerSettingsChange, onReferencePlayerSettingsCommit],
  );
}
