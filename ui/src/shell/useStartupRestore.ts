import { useEffect, useRef } from "react";
import { inspectAudioFile } from "../features/audio/audioClient";
import { RecentFilesClient } from "../features/recent/recentFilesClient";
import type { AudioFileInfo } from "../records/audio";
import type { SettingsController } from "./settingsController";

export interface StartupRestoreSteps {
  /** The stored settings were read; `arrived` is false when there were none. */
  settingsLoaded(arrived: boolean): void;
  /** A file the user chose while the session was being restored wins over the stored one. */
  fileChosenSinceStart(): boolean;
  fileRestored(info: AudioFileInfo): void;
  restoreFailed(): void;
}

/** Start-up, once per run: settings first, then (in the desktop shell) the stored session and its file. */
export function useStartupRestore(controller: SettingsController, desktop: boolean, steps: StartupRestoreSteps): void {
  const latest = useRef(steps);
  useEffect(() => {
    latest.current = steps;
  });
  const started = useRef(false);
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    if (started.current) {
      return;
    }
    started.current = true;
    void controller.load().then(async (arrived) => {
      if (!mounted.current) {
        return;
      }
      latest.current.settingsLoaded(arrived);
      if (!desktop) {
        return;
      }
      try {
        const session = await RecentFilesClient.loadCurrentSession();
        if (session.activePath === null || session.activePath === undefined) {
          return;
        }
        const info = await inspectAudioFile(session.activePath);
        if (!mounted.current || latest.current.fileChosenSinceStart()) {
          return;
        }
        latest.current.fileRestored(info);
      } catch {
        if (mounted.current) {
          latest.current.restoreFailed();
        }
      }
    });
  }, [controller, desktop]);
}
