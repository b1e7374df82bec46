import { useEffect, useMemo, useRef, useState } from "react";
import { StatusLineView, type StatusLine, type StatusTone } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { confirmDialog } from "../../platform/bridge";
import { openAudioFileDialog } from "../../platform/fileDialogs";
import { useShell } from "../../platform/shellContext";
import { AnalysisJobClient, inspectAudioFile } from "../audio/audioClient";
import type { AudioFileInfo } from "../../records/audio";
import { EMPTY_REFERENCE_FIELDS, ReferenceFields, type ReferenceFieldValues } from "./ReferenceFields";
import { ReferenceLibraryEntry } from "./ReferenceLibraryEntry";
import { ReferencesClient } from "./referencesClient";
import { createReferenceJobId, filterReferences, parseReferenceTags, titleFromFileName } from "./referenceSearch";
import type { ReferenceEntry } from "../../records/references";

export interface ReferenceLibraryProps {
  /** While Compare runs a player command or loads a slot. */
  disabled: boolean;
  /** Compare loads the entry's path into slot B. */
  onLoadReference: (path: string) => void;
  onStatusChange: (message: string) => void;
}

/** The stored reference tracks: search, add (inspected and analysed here), edit, relink, remove, load in B. */
export function ReferenceLibrary({ disabled, onLoadReference, onStatusChange }: ReferenceLibraryProps) {
  const language = useLanguage();
  const t = useT();
  const [entries, setEntries] = useState<ReferenceEntry[]>([]);
  const [availability, setAvailability] = useState<ReadonlyMap<string, boolean>>(new Map());
  const [query, setQuery] = useState("");
  const [pendingFile, setPendingFile] = useState<AudioFileInfo | null>(null);
  const [fields, setFields] = useState<ReferenceFieldValues>(EMPTY_REFERENCE_FIELDS);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<StatusLine | null>(null);
  const alive = useRef(true);
  const { desktop: inShell } = useShell();
  const locked = disabled || busy;

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const raise = (text: string, tone: StatusTone = "success") => {
    if (alive.current) {
      setMessage({ text, tone });
      onStatusChange(text);
    }
  };
  const raiseError = (error: unknown) => raise(describeCommandError(language, error), "danger");

  useEffect(() => {
    if (!inShell) {
      return;
    }
    let current = true;
    ReferencesClient.loadReferences().then(
      (answer) => current && setEntries(answer),
      (error: unknown) => current && setMessage({ text: describeCommandError(language, error), tone: "danger" }),
    );
    return () => {
      current = false;
    };
  }, [inShell, language]);

  useEffect(() => {
    if (!inShell || entries.length === 0) {
      setAvailability(new Map());
      return;
    }
    let current = true;
    ReferencesClient.checkReferencePaths(entries.map((entry) => entry.path)).then(
      (answer) => current && setAvailability(new Map(answer.map((item) => [item.path, item.available]))),
      (error: unknown) => current && setMessage({ text: describeCommandError(language, error), tone: "danger" }),
    );
    return () => {
      current = false;
    };
  }, [inShell, entries, language]);

  const shown = useMemo(() => filterReferences(entries, query), [entries, query]);

  const replaceEntries = (answer: ReferenceEntry[]) => {
    if (alive.current) {
      setEntries(answer);
    }
  };

  /** The open dialog; null when cancelled, undefined when it failed (already raised). */
  const pickFile = async (): Promise<string | null | undefined> => {
    try {
      return await openAudioFileDialog();
    } catch (error) {
      raiseError(error);
      return undefined;
    }
  };

  /** Runs one library change with the controls locked; its failure becomes the status line. */
  const whileBusy = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } catch (error) {
      raiseError(error);
    } finally {
      if (alive.current) {
        setBusy(false);
      }
    }
  };

  const startAdd = () =>
    whileBusy(async () => {
      const path = await pickFile();
      if (!path) {
        return;
      }
      const info = await inspectAudioFile(path);
      if (!alive.current) {
        return;
      }
      setPendingFile(info);
      setFields({ ...EMPTY_REFERENCE_FIELDS, title: titleFromFileName(info.fileName) });
    });

  const submitAdd = async () => {
    if (pendingFile === null || fields.title.trim() === "" || locked) {
      return;
    }
    await whileBusy(async () => {
      raise(t("references.analyzing"), "info");
      const analysis = await AnalysisJobClient.analyse(createReferenceJobId(), pendingFile.path);
      const answer = await ReferencesClient.addReferenceEntry({
        path: pendingFile.path,
        fileName: pendingFile.fileName,
        title: fields.title,
        artist: fields.artist,
        tags: parseReferenceTags(fields.tagsText),
        comment: fields.comment,
        file: pendingFile,
        analysis,
      });
      replaceEntries(answer);
      if (alive.current) {
        setPendingFile(null);
      }
      raise(t("references.added"));
    });
  };

  const relink = (reference: ReferenceEntry) =>
    whileBusy(async () => {
      const path = await pickFile();
      if (!path) {
        return;
      }
      const info = await inspectAudioFile(path);
      raise(t("references.analyzing"), "info");
      const analysis = await AnalysisJobClient.analyse(createReferenceJobId(), info.path);
      replaceEntries(await ReferencesClient.relinkReferenceEntry(reference.id, info, analysis));
      raise(t("references.relinked"));
    });

  const remove = async (reference: ReferenceEntry) => {
    let confirmed: boolean;
    try {
      confirmed = await confirmDialog(t("references.deleteConfirm", { title: reference.title }));
    } catch (error) {
      raiseError(error);
      return;
    }
    if (!confirmed) {
      return;
    }
    await whileBusy(async () => {
      replaceEntries(await ReferencesClient.deleteReferenceEntry(reference.id));
      raise(t("references.deleted"));
    });
  };

  const reveal = (path: string) => {
    ReferencesClient.revealReferenceFile(path).catch(raiseError);
  };

  return (
    <details className="reference-library">
      <summary>
        <strong>{t("references.title")}</strong>
        <small>{t("references.count", { count: entries.length })}</small>
      </summary>
      <div className="reference-library-content">
        <div className="reference-library-toolbar">
          <label className="reference-library-field" htmlFor="reference-library-search">
            <span>{t("references.search")}</span>
            <input
              id="reference-library-search"
              type="search"
              value={query}
              placeholder={t("references.searchPlaceholder")}
              onChange={(event) => setQuery(event.target.value)}
            />
          </label>
          <button type="button" className="secondary-button" disabled={locked} onClick={() => void startAdd()}>
            {t("references.add")}
          </button>
        </div>
        {pendingFile !== null ? (
          <form
            className="reference-library-form"
            onSubmit={(event) => {
              event.preventDefault();
              void submitAdd();
            }}
          >
            <div className="reference-library-form-heading">
              <strong title={pendingFile.path}>{pendingFile.fileName}</strong>
              <button type="button" className="text-button" disabled={locked} onClick={() => setPendingFile(null)}>
                {t("references.cancel")}
              </button>
            </div>
            <ReferenceFields
              idPrefix="reference-new"
              values={fields}
              onChange={setFields}
              tagsPlaceholder={t("references.tagsPlaceholder")}
            />
            <button type="submit" className="primary-button" disabled={locked || fields.title.trim() === ""}>
              {busy ? t("references.saving") : t("references.save")}
            </button>
          </form>
        ) : null}
        {shown.length > 0 ? (
          <div className="reference-library-list">
            {shown.map((reference) => (
              <ReferenceLibraryEntry
                key={reference.id}
                reference={reference}
                available={availability.get(reference.path) ?? null}
                disabled={locked}
                onLoad={onLoadReference}
                onReveal={reveal}
                onRelink={(entry) => void relink(entry)}
                onDelete={(entry) => void remove(entry)}
                onSaved={replaceEntries}
                onMessage={raise}
              />
            ))}
          </div>
        ) : (
          <p className="reference-library-empty">
            {entries.length === 0 ? t("references.empty") : t("references.noSearchResults")}
          </p>
        )}
        <StatusLineView line={message} className="tool-message" />
      </div>
    </details>
  );
}
