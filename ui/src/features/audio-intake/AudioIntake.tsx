import { useEffect, useRef, useState } from "react";
import { Disclosure, InlineStatus, joinClassNames } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { onDragDropEvent } from "../../platform/bridge";
import { subscribeForEffect } from "../../platform/effectSubscription";
import { openAudioFileDialog } from "../../platform/fileDialogs";
import { useIntent } from "../../sections/intents";
import { useShell } from "../../platform/shellContext";
import { inspectAudioFile } from "../audio/audioClient";
import type { AudioFileInfo } from "../../records/audio";
import { RecentFilesClient } from "../recent/recentFilesClient";
import { MetadataPanel } from "./MetadataPanel";

export interface AudioIntakeProps {
  title: string;
  /** The shell's selected file; when given (also as null) it overrides the intake's own. */
  selectedAudioInfo?: AudioFileInfo | null;
  compact?: boolean;
  tourAnchor?: string;
  /** The view shows newer news of the file (its check's result): the line saying it loaded is gone. */
  loadNewsDone?: boolean;
  onStatusChange: (message: string) => void;
  onAudioInfoChange?: (info: AudioFileInfo) => void;
}

export function AudioIntake({
  title,
  selectedAudioInfo,
  compact = false,
  tourAnchor,
  loadNewsDone = false,
  onStatusChange,
  onAudioInfoChange,
}: AudioIntakeProps) {
  const language = useLanguage();
  const t = useT();
  const { desktop } = useShell();
  const [ownSelection, setOwnSelection] = useState<AudioFileInfo | null>(selectedAudioInfo ?? null);
  const [statusText, setStatusText] = useState(() => t("audioIntake.noFile"));
  const [error, setError] = useState<string | null>(null);
  // The file a failed read was for, so the error is never taken for the file still shown.
  const [failedName, setFailedName] = useState<string | null>(null);
  const [reading, setReading] = useState(false);
  const [dragging, setDragging] = useState(false);
  // The file whose loading the toast announced: its loaded line is not repeated here.
  const [announcedPath, setAnnouncedPath] = useState<string | null>(null);
  const loadSequence = useRef(0);

  // Overlapping reads: only the newest may open the session and become the selection, so the
  // selected file and the stored session always name the same file.
  const loadPath = async (path: string) => {
    const sequence = ++loadSequence.current;
    const isLatest = () => sequence === loadSequence.current;
    setReading(true);
    setError(null);
    setFailedName(null);
    try {
      const info = await inspectAudioFile(path);
      await RecentFilesClient.addRecentFile(info.path);
      if (!isLatest()) {
        return;
      }
      await RecentFilesClient.openRecentFile(info.path);
      if (!isLatest()) {
        return;
      }
      setOwnSelection(info);
      onAudioInfoChange?.(info);
      const loaded = t("audioIntake.metadataLoaded");
      setStatusText(loaded);
      setAnnouncedPath(info.path);
      onStatusChange(loaded);
    } catch (failure) {
      if (!isLatest()) {
        return;
      }
      const described = describeCommandError(language, failure);
      const name = fileNameOfPath(path);
      setError(described);
      setFailedName(name);
      setStatusText(t("audioIntake.fileRejected"));
      // The toast may be all the user sees of it: it names the file and the reason.
      onStatusChange(`${t("audioIntake.rejectedFile", { file: name })} ${described}`);
    } finally {
      if (isLatest()) {
        setReading(false);
      }
    }
  };

  const openDialog = async () => {
    setError(null);
    setFailedName(null);
    let path: string | null;
    try {
      path = await openAudioFileDialog();
    } catch (failure) {
      setError(describeCommandError(language, failure));
      const unavailable = t("audioIntake.dialogUnavailable");
      setStatusText(unavailable);
      onStatusChange(unavailable);
      return;
    }
    if (path === null) {
      const cancelled = t("audioIntake.selectionCancelled");
      setStatusText(cancelled);
      onStatusChange(cancelled);
      return;
    }
    await loadPath(path);
  };

  // The newest handlers, for the event subscription.
  const latest = useRef({ loadPath, openDialog });
  latest.current = { loadPath, openDialog };

  useIntent("open-audio-dialog", () => void openDialog());

  const followsShell = selectedAudioInfo !== undefined;
  useEffect(() => {
    if (!followsShell) {
      return;
    }
    setOwnSelection(selectedAudioInfo);
    setError(null);
    setFailedName(null);
    setStatusText(
      t(selectedAudioInfo ? "audioIntake.metadataLoaded" : "audioIntake.noFile"),
    );
  }, [followsShell, selectedAudioInfo, language]);

  useEffect(() => {
    if (!desktop) {
      return;
    }
    return subscribeForEffect(
      onDragDropEvent,
      (event) => {
        if (event.type === "enter" || event.type === "over") {
          setDragging(true);
        } else if (event.type === "leave") {
          setDragging(false);
        } else if (event.type === "drop") {
          setDragging(false);
          const first = event.paths[0];
          if (first !== undefined) {
            void latest.current.loadPath(first);
          }
        }
      },
      (failure) => {
        setError(describeCommandError(language, failure));
        onStatusChange(t("audioIntake.dragUnavailable"));
      },
    );
  }, [language, onAudioInfoChange, onStatusChange]);

  const selected = followsShell ? (selectedAudioInfo ?? null) : ownSelection;
  const zoneLine = reading
    ? t("audioIntake.reading")
    : dragging
      ? t("audioIntake.release")
      : selected
        ? t("audioIntake.replace")
        : t("audioIntake.drop");
  const loadedNews = error === null && !reading && statusText === t("audioIntake.metadataLoaded");
  const announced = selected !== null && selected.path === announcedPath;
  const showStatus =
    !((loadNewsDone || announced) && loadedNews) &&
    (reading || error !== null || selected !== null || statusText !== t("audioIntake.noFile"));
  const tone = error !== null ? "danger" : reading ? "info" : "success";

  return (
    <section className={joinClassNames("audio-intake", compact && "audio-intake-compact")} aria-label={title}>
      <header className="tool-header">
        <div>
          <h2>{title}</h2>
          <p>{t("audioIntake.subtitle")}</p>
        </div>
      </header>
      <button
        type="button"
        className="drop-zone"
        data-active={dragging}
        data-tour={tourAnchor}
        disabled={reading}
        onClick={() => void openDialog()}
      >
        <span>{zoneLine}</span>
        <small>{t("audioIntake.formats")}</small>
      </button>
      {selected ? (
        <Disclosure
          className="technical-details intake-details"
          title={selected.fileName}
          meta={t("audioMetadata.aria")}
        >
          <MetadataPanel audioInfo={selected} />
        </Disclosure>
      ) : null}
      {showStatus ? (
        <InlineStatus tone={tone}>
          {error !== null && failedName !== null ? (
            <RejectedFileLines failedName={failedName} error={error} kept={selected} />
          ) : (
            (error ?? statusText)
          )}
        </InlineStatus>
      ) : null}
    </section>
  );
}

function fileNameOfPath(path: string): string {
  const parts = path.split(/[/\\]/).filter((part) => part !== "");
  return parts[parts.length - 1] ?? path;
}

interface RejectedFileLinesProps {
  failedName: string;
  error: string;
  kept: AudioFileInfo | null;
}

/** Names the refused file with its error and, when an earlier file stays open, says so. */
function RejectedFileLines({ failedName, error, kept }: RejectedFileLinesProps) {
  const t = useT();
  return (
    <>
      <span className="intake-rejected-file">{t("audioIntake.rejectedFile", { file: failedName })}</span>{" "}
      <span className="intake-rejected-error">{error}</span>
      {kept ? (
        <span className="intake-kept-file">{t("audioIntake.keptFile", { file: kept.fileName })}</span>
      ) : null}
    </>
  );
}
