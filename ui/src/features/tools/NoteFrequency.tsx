import { useState } from "react";
import { Disclosure } from "../../components/UiKit";
import {
  neighbourOctaves,
  noteFrequencyHz,
  noteNames,
  REFERENCE_MAX_HZ,
  REFERENCE_MIN_HZ,
  SOUND_SPEED_MAX,
  SOUND_SPEED_MIN,
  wavelengthMeters,
  type NoteName,
} from "./noteFrequency";
import { NumberField, type NumberRange } from "../../components/NumberField";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { formatNumber, formatQuantity } from "../../i18n/format";
import { useToolStatus } from "../../components/useToolStatus";

export interface NoteFrequencyProps {
  onStatusChange: (message: string) => void;
}

const OCTAVES = [0, 1, 2, 3, 4, 5, 6, 7, 8];
const REFERENCE_RANGE: NumberRange = { min: REFERENCE_MIN_HZ, max: REFERENCE_MAX_HZ, step: 0.1 };
const SPEED_RANGE: NumberRange = { min: SOUND_SPEED_MIN, max: SOUND_SPEED_MAX, step: 0.1 };

function numberOrNaN(text: string): number {
  return text.trim() === "" ? Number.NaN : Number(text);
}

/** Hz with one decimal from 1000 Hz up and two below. */
export function formatFrequency(language: string, frequencyHz: number): string {
  return formatQuantity(language, frequencyHz, "Hz", { maxDecimals: frequencyHz >= 1000 ? 1 : 2 });
}

export function NoteFrequency({ onStatusChange }: NoteFrequencyProps) {
  const language = useLanguage();
  const t = useT();
  const [note, setNote] = useState<NoteName>("A");
  const [octave, setOctave] = useState(4);
  const [referenceText, setReferenceText] = useState("440");
  const [speedText, setSpeedText] = useState("343");
  const status = useToolStatus(t("note.ready"), onStatusChange);

  const reference = numberOrNaN(referenceText);
  const speed = numberOrNaN(speedText);
  const frequency = noteFrequencyHz(note, octave, reference);
  const wavelength = frequency === null ? null : wavelengthMeters(frequency, speed);
  const frequencyText = frequency === null ? "--" : formatFrequency(language, frequency);

  const copy = async () => {
    if (frequency !== null) {
      await status.copy(frequencyText, {
        copied: t("note.copied", { value: frequencyText }),
        failed: t("tools.copyFailed"),
      });
    }
  };

  return (
    <section className="tool-pane note-frequency" aria-label={t("note.aria")}>
      <header className="tool-header">
        <h2>{t("note.title")}</h2>
        <p>{t("note.subtitle")}</p>
      </header>
      <div className="tool-controls">
        <label className="tool-field">
          <span>{t("note.note")}</span>
          <select value={note} onChange={(event) => setNote(event.target.value as NoteName)}>
            {noteNames.map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
        </label>
        <label className="tool-field">
          <span>{t("note.octave")}</span>
          <select value={octave} onChange={(event) => setOctave(Number(event.target.value))}>
            {OCTAVES.map((value) => (
              <option key={value} value={value}>
                {value}
              </option>
            ))}
          </select>
        </label>
      </div>
      <div className="note-result">
        <span className="note-name">{`${note}${octave}`}</span>
        <strong className="note-frequency-value" data-testid="note-frequency">
          {frequencyText}
        </strong>
        <button type="button" className="secondary-button" disabled={frequency === null} onClick={() => void copy()}>
          {t("note.copy")}
        </button>
      </div>
      <p className="tool-hint">{t("note.practicalUse")}</p>
      <Disclosure title={t("note.advanced")} className="note-advanced">
        <p className="tool-hint">{t("note.advancedHint")}</p>
        <div className="tool-controls">
          <NumberField label={t("note.referenceA4")} range={REFERENCE_RANGE} value={referenceText} onChange={setReferenceText} />
          <NumberField label={t("note.soundSpeed")} range={SPEED_RANGE} value={speedText} onChange={setSpeedText} />
        </div>
        {frequency === null ? (
          <p className="tool-warning" role="alert">
            {t("note.invalidReference", { min: String(REFERENCE_MIN_HZ), max: String(REFERENCE_MAX_HZ) })}
          </p>
        ) : wavelength === null ? (
          <p className="tool-warning" role="alert">
            {t("note.invalidSpeed", { min: String(SOUND_SPEED_MIN), max: String(SOUND_SPEED_MAX) })}
          </p>
        ) : null}
        <p className="note-wavelength">
          {wavelength === null
            ? t("note.wavelengthUnavailable")
            : t("note.wavelength", {
                value: formatNumber(language, wavelength, { maxDecimals: wavelength < 0.1 ? 3 : 2 }),
                speed: formatNumber(language, speed, { maxDecimals: 1 }),
              })}
        </p>
      </Disclosure>
      {frequency !== null ? (
        <div className="note-neighbours">
          <h3>{t("note.neighbors")}</h3>
          <ul aria-label={t("note.neighborsAria")}>
            {neighbourOctaves(note, octave, reference).map((entry) => (
              <li key={entry.octave} data-current={entry.octave === octave}>
                <span>{`${entry.note}${entry.octave}`}</span>
                <span>{formatFrequency(language, entry.frequencyHz)}</span>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
      <p className="tool-status" role="status">
        {status.message}
      </p>
    </section>
  );
}
