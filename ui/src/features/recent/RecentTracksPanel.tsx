import { useEffect, useState } from "react";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { useShell } from "../../platform/shellContext";
import { inspectAudioFile } from "../audio/audioClient";
import type { AudioFileInfo } from "../../records/audio";
import { fileNameOfPath, RecentFilesClient, type RecentFile } from "./recentFilesClient";

const SHOWN_ENTRIES = 4;

export interface RecentTracksPanelProps {
  revision: number;
  onAudioInfoChange: (info: AudioFileInfo) => void;
  onStatusChange: (message: string) => void;
}

export function RecentTracksPanel({ revision, onAudioInfoChange, onStatusChange }: RecentTracksPanelProps) {
  const language = useLanguage();
  const t = useT();
  const { desktop } = useShell();
  const [entries, setEntries] = useState<RecentFile[]>([]);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (!desktop) {
      return;
    }
    let active = true;
    RecentFilesClient.loadRecentFiles().then(
      (files) => {
        if (active) {
          setEntries(files.slice(0, SHOWN_ENTRIES));
        }
      },
      () => {
        if (active) {
          setEntries([]);
        }
      },
    );
    return () => {
      active = false;
    };
  }, [revision]);

  if (entries.length === 0) {
    return null;
  }

  const openEntry = async (path: string) => {
    setBusy(true);
    try {
      const info = await inspectAudioFile(path);
      await RecentFilesClient.openRecentFile(info.path);
      onAudioInfoChange(info);
      onStatusChange(t("recent.fileOpened"));
    } catch (error) {
      onStatusChange(describeCommandError(language, error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="recent-tracks" aria-labelledby="recent-tracks-title">
      <div className="recent-tracks-heading">
        <h2 id="recent-tracks-title">{t("recent.tracksTitle")}</h2>
        <span>{t("recent.tracksHint")}</span>
      </div>
      <div className="recent-track-list">
        {entries.map((entry) => (
          <button
            key={entry.path}
            type="button"
            className="recent-track-button"
            title={entry.path}
            disabled={busy}
            onClick={() => void openEntry(entry.path)}
          >
            <span>{fileNameOfPath(entry.path)}</span>
            <small>{t("recent.openForCheck")}</small>
          </button>
        ))}
      </div>
    </section>
  );
}
