import { useEffect, useRef, useState } from "react";
import { commandFailureKind, describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { confirmDialog } from "../../platform/bridge";
import { openAudioFileDialog } from "../../platform/fileDialogs";
import { useShell } from "../../platform/shellContext";
import { NumberField, type NumberRange } from "../../components/NumberField";
import { useToolStatus } from "../../components/useToolStatus";
import {
  buildExportFileName,
  extensionOfPath,
  fileNameOfPath,
  parseBpmText,
  stemOfPath,
} from "./exportFileName";
import { ExportNameClient } from "./exportNameClient";
import type { ExportNameDestination } from "../../records/exportName";

export interface ExportNameBuilderProps {
  onStatusChange: (message: string) => void;
}

export const EXPORT_FORMATS = ["wav", "wave", "aif", "aiff", "flac", "mp3"] as const;
const CHECK_DELAY_MS = 180;
const BPM_RANGE: NumberRange = { min: 20, max: 400, step: 1 };

// The core's answer kept with the source and name it was asked about; a failed check has no answer.
interface DestinationCheck {
  choice: number;
  sourcePath: string;
  fileName: string;
  answer: ExportNameDestination | null;
}

export function ExportNameBuilder({ onStatusChange }: ExportNameBuilderProps) {
  const language = useLanguage();
  const t = useT();
  const { desktop } = useShell();
  const [artist, setArtist] = useState("");
  const [title, setTitle] = useState("");
  // Empty, with "Master" only as a placeholder: typing a version must not append to a default.
  const [version, setVersion] = useState("");
  const [bpmText, setBpmText] = useState("");
  const [format, setFormat] = useState("wav");
  const [sourcePath, setSourcePath] = useState<string | null>(null);
  // Counts the source choices: choosing the same file again checks the disk again.
  const [choice, setChoice] = useState(0);
  const [renameAllowed, setRenameAllowed] = useState(false);
  const [lastCheck, setLastCheck] = useState<DestinationCheck | null>(null);
  const [renaming, setRenaming] = useState(false);
  // No message of its own yet: the line prompts for the details until artist and title are in.
  const status = useToolStatus("", onStatusChange);
  const languageRef = useRef(language);
  languageRef.current = language;

  const bpm = parseBpmText(bpmText);
  const detailsFilled = artist.trim() !== "" && title.trim() !== "";
  const statusLine =
    status.message !== "" ? status.message : t(detailsFilled ? "exportName.nameReady" : "exportName.ready");
  const fileName = buildExportFileName({
    artist,
    title,
    version,
    bpm: bpm.bpm,
    extension: format,
    fallbackStem: t("exportName.untitled"),
  });

  // The live check: a newer source or name restarts the wait and drops the older answer.
  useEffect(() => {
    if (sourcePath === null || !desktop) {
      return;
    }
    let current = true;
    const timer = window.setTimeout(() => {
      ExportNameClient.checkDestination(sourcePath, fileName).then(
        (answer) => {
          if (current) {
            setLastCheck({ choice, sourcePath, fileName, answer });
          }
        },
        (error: unknown) => {
          if (current) {
            setLastCheck({ choice, sourcePath, fileName, answer: null });
            status.setMessage(describeCommandError(languageRef.current, error));
          }
        },
      );
    }, CHECK_DELAY_MS);
    return () => {
      current = false;
      window.clearTimeout(timer);
    };
    // status.setMessage is a state setter and never changes, so it is not a dependency.
  }, [choice, sourcePath, fileName]);

  const copyName = () => status.copy(fileName, { copied: t("exportName.copied"), failed: t("tools.copyFailed") });

  const chooseSource = async () => {
    try {
      const path = await openAudioFileDialog();
      if (path === null) {
        return;
      }
      setSourcePath(path);
      setChoice((count) => count + 1);
      setRenameAllowed(false);
      if (title.trim() === "") {
        setTitle(stemOfPath(path));
      }
      setFormat(extensionOfPath(path) ?? "wav");
      status.report(t("exportName.sourceSelected", { fileName: fileNameOfPath(path) }));
    } catch (error) {
      status.report(describeCommandError(languageRef.current, error));
    }
  };

  const rename = async () => {
    if (sourcePath === null) {
      return;
    }
    setRenaming(true);
    try {
      const check = await ExportNameClient.checkDestination(sourcePath, fileName);
      setLastCheck({ choice, sourcePath, fileName, answer: check });
      if (check.conflict) {
        status.report(t("exportName.conflict"));
        return;
      }
      if (check.samePath) {
        status.report(t("exportName.samePath"));
        return;
      }
      const confirmed = await confirmDialog(
        t("exportName.renameConfirm", { current: fileNameOfPath(sourcePath), next: fileName }),
      );
      if (!confirmed) {
        status.report(t("exportName.renameCancelled"));
        return;
      }
      const renamedPath = await ExportNameClient.rename(sourcePath, fileName);
      setSourcePath(renamedPath);
      setRenameAllowed(false);
      status.report(t("exportName.renamed", { fileName: fileNameOfPath(renamedPath) }));
    } catch (error) {
      if (commandFailureKind(error) === "file-conflict") {
        status.report(t("exportName.conflict"));
      } else {
        status.report(describeCommandError(languageRef.current, error));
      }
    } finally {
      setRenaming(false);
    }
  };

  // A verdict is shown only for the name and source on screen: until their own answer is in, the
  // page is still checking, and a check that failed (its error is in the status line) says nothing.
  const checking =
    sourcePath !== null &&
    desktop &&
    (lastCheck === null ||
      lastCheck.choice !== choice ||
      lastCheck.sourcePath !== sourcePath ||
      lastCheck.fileName !== fileName);
  const verdict = checking ? null : (lastCheck?.answer ?? null);
  const indicator =
    sourcePath === null || (!checking && verdict === null)
      ? null
      : checking
        ? { tone: "info", text: t("exportName.checking") }
        : verdict?.conflict === true
          ? { tone: "warning", text: t("exportName.conflict") }
          : verdict?.samePath === true
            ? { tone: "info", text: t("exportName.samePath") }
            : { tone: "success", text: t("exportName.available") };
  const canRename =
    sourcePath !== null &&
    renameAllowed &&
    bpm.valid &&
    !renaming &&
    verdict !== null &&
    !verdict.conflict &&
    !verdict.samePath;

  return (
    <section className="tool-pane export-name-builder" aria-label={t("exportName.aria")}>
      <header className="tool-header">
        <h2>{t("exportName.title")}</h2>
        <p>{t("exportName.subtitle")}</p>
      </header>
      <div className="export-name-fields">
        <label className="tool-field">
          <span>{t("exportName.artist")}</span>
          <input type="text" value={artist} onChange={(event) => setArtist(event.target.value)} />
        </label>
        <label className="tool-field">
          <span>{t("exportName.trackTitle")}</span>
          <input type="text" value={title} onChange={(event) => setTitle(event.target.value)} />
        </label>
        <label className="tool-field">
          <span>{t("exportName.version")}</span>
          <input
            type="text"
            value={version}
            placeholder={t("exportName.versionPlaceholder")}
            onChange={(event) => setVersion(event.target.value)}
          />
        </label>
        <NumberField label={t("exportName.bpm")} range={BPM_RANGE} value={bpmText} invalid={!bpm.valid} onChange={setBpmText} />
        <label className="tool-field">
          <span>{t("exportName.extension")}</span>
          <select value={format} onChange={(event) => setFormat(event.target.value)}>
            {(EXPORT_FORMATS as readonly string[]).includes(format) ? null : <option value={format}>.{format}</option>}
            {EXPORT_FORMATS.map((extension) => (
              <option key={extension} value={extension}>
                .{extension}
              </option>
            ))}
          </select>
        </label>
      </div>
      {!bpm.valid ? (
        <p className="tool-warning" role="alert">
          {t("exportName.invalidBpm")}
        </p>
      ) : null}
      <div className="export-name-preview">
        <span>{t("exportName.preview")}</span>
        <output data-testid="export-name-preview">{fileName}</output>
        <button type="button" className="secondary-button" onClick={() => void copyName()}>
          {t("exportName.copy")}
        </button>
      </div>
      <div className="export-name-source">
        <span>{t("exportName.sourceFile")}</span>
        {sourcePath === null ? (
          <small>{t("exportName.noSource")}</small>
        ) : (
          <strong title={sourcePath}>{fileNameOfPath(sourcePath)}</strong>
        )}
        <button type="button" className="secondary-button" disabled={renaming} onClick={() => void chooseSource()}>
          {t("exportName.chooseSource")}
        </button>
      </div>
      {indicator !== null ? (
        <p className="export-name-indicator" data-tone={indicator.tone} data-testid="export-name-indicator">
          {indicator.text}
        </p>
      ) : null}
      <label className="export-name-opt-in">
        <input
          type="checkbox"
          checked={renameAllowed}
          disabled={sourcePath === null || renaming}
          onChange={(event) => setRenameAllowed(event.target.checked)}
        />
        <span>{t("exportName.renameOptIn")}</span>
      </label>
      <div className="tool-actions">
        <button type="button" className="primary-button" disabled={!canRename} onClick={() => void rename()}>
          {renaming ? t("exportName.renaming") : t("exportName.rename")}
        </button>
      </div>
      <p className="tool-status" role="status">
        {statusLine}
      </p>
    </section>
  );
}
