import { useState } from "react";
import type { StatusTone } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { ReferencesClient } from "./referencesClient";
import { parseReferenceTags } from "./referenceSearch";
import type { ReferenceEntry } from "../../records/references";
import { ReferenceFields, type ReferenceFieldValues } from "./ReferenceFields";

export interface ReferenceLibraryEntryProps {
  reference: ReferenceEntry;
  /** null while the path check has not answered. */
  available: boolean | null;
  disabled: boolean;
  onLoad: (path: string) => void;
  onReveal: (path: string) => void;
  onRelink: (reference: ReferenceEntry) => void;
  onDelete: (reference: ReferenceEntry) => void;
  onSaved: (entries: ReferenceEntry[]) => void;
  onMessage: (text: string, tone?: StatusTone) => void;
}

function storedValues(reference: ReferenceEntry): ReferenceFieldValues {
  return {
    title: reference.title,
    artist: reference.artist,
    tagsText: reference.tags.join(", "),
    comment: reference.comment,
  };
}

function storedKey(reference: ReferenceEntry): string {
  return JSON.stringify([reference.title, reference.artist, reference.tags, reference.comment]);
}

/** One stored reference: a collapsible row with its actions and an editor of its texts. */
export function ReferenceLibraryEntry({
  reference,
  available,
  disabled,
  onLoad,
  onReveal,
  onRelink,
  onDelete,
  onSaved,
  onMessage,
}: ReferenceLibraryEntryProps) {
  const language = useLanguage();
  const t = useT();
  const [values, setValues] = useState<ReferenceFieldValues>(() => storedValues(reference));
  const [copiedFrom, setCopiedFrom] = useState(() => storedKey(reference));
  const [saving, setSaving] = useState(false);
  // Every answered list holds new records; the editor starts over only when this entry's own
  // stored texts changed, so typing survives changes to other rows.
  const currentKey = storedKey(reference);
  if (currentKey !== copiedFrom) {
    setCopiedFrom(currentKey);
    setValues(storedValues(reference));
  }

  const missing = available === false;
  const save = async () => {
    setSaving(true);
    try {
      const entries = await ReferencesClient.updateReferenceEntry(
        reference.id,
        values.title,
        values.artist,
        parseReferenceTags(values.tagsText),
        values.comment,
      );
      onSaved(entries);
      onMessage(t("references.updated"));
    } catch (error) {
      onMessage(describeCommandError(language, error), "danger");
    } finally {
      setSaving(false);
    }
  };

  return (
    <details className="reference-library-entry" data-missing={missing}>
      <summary>
        <span className="reference-library-entry-name">
          <strong>{reference.title}</strong>
          <small>{reference.artist !== "" ? reference.artist : reference.fileName}</small>
        </span>
        <span className="reference-library-badges">
          {reference.tags.slice(0, 3).map((tag) => (
            <span key={tag} className="reference-library-badge">
              {tag}
            </span>
          ))}
          {missing ? <span className="reference-library-badge" data-tone="warning">{t("references.missing")}</span> : null}
        </span>
      </summary>
      <div className="reference-library-entry-content">
        <p className="reference-library-path" title={reference.path}>
          {reference.path}
        </p>
        <div className="reference-library-actions">
          <button type="button" className="primary-button" disabled={disabled || missing} onClick={() => onLoad(reference.path)}>
            {t("references.loadInB")}
          </button>
          <button type="button" className="text-button" disabled={disabled || missing} onClick={() => onReveal(reference.path)}>
            {t("references.showInFolder")}
          </button>
          <button type="button" className="text-button" disabled={disabled} onClick={() => onRelink(reference)}>
            {t("references.relink")}
          </button>
          <button type="button" className="text-button" disabled={disabled} onClick={() => onDelete(reference)}>
            {t("references.delete")}
          </button>
        </div>
        <form
          className="reference-library-editor"
          onSubmit={(event) => {
            event.preventDefault();
            if (!disabled && !saving && values.title.trim() !== "") {
              void save();
            }
          }}
        >
          <ReferenceFields idPrefix={`reference-${reference.id}`} values={values} onChange={setValues} />
          <button
            type="submit"
            className="secondary-button"
            disabled={disabled || saving || values.title.trim() === ""}
          >
            {saving ? t("references.saving") : t("references.saveChanges")}
          </button>
        </form>
      </div>
    </details>
  );
}
