import { useT } from "../../i18n/LanguageContext";

export interface ReferenceFieldValues {
  title: string;
  artist: string;
  tagsText: string;
  comment: string;
}

export const EMPTY_REFERENCE_FIELDS: ReferenceFieldValues = { title: "", artist: "", tagsText: "", comment: "" };

/** The four texts of a reference, as the add form and every row's editor show them. */
export function ReferenceFields({
  idPrefix,
  values,
  onChange,
  tagsPlaceholder,
}: {
  idPrefix: string;
  values: ReferenceFieldValues;
  onChange: (values: ReferenceFieldValues) => void;
  tagsPlaceholder?: string;
}) {
  const t = useT();
  const set = (name: keyof ReferenceFieldValues) => (event: { target: { value: string } }) =>
    onChange({ ...values, [name]: event.target.value });
  return (
    <>
      <label className="reference-library-field" htmlFor={`${idPrefix}-title`}>
        <span>{t("references.referenceTitle")}</span>
        <input id={`${idPrefix}-title`} maxLength={120} value={values.title} onChange={set("title")} />
      </label>
      <label className="reference-library-field" htmlFor={`${idPrefix}-artist`}>
        <span>{t("references.artist")}</span>
        <input id={`${idPrefix}-artist`} maxLength={120} value={values.artist} onChange={set("artist")} />
      </label>
      <label className="reference-library-field" htmlFor={`${idPrefix}-tags`}>
        <span>{t("references.tags")}</span>
        <input
          id={`${idPrefix}-tags`}
          maxLength={400}
          value={values.tagsText}
          placeholder={tagsPlaceholder}
          onChange={set("tagsText")}
        />
      </label>
      <label className="reference-library-field reference-library-comment" htmlFor={`${idPrefix}-comment`}>
        <span>{t("references.comment")}</span>
        <textarea id={`${idPrefix}-comment`} rows={2} maxLength={2000} value={values.comment} onChange={set("comment")} />
      </label>
    </>
  );
}
