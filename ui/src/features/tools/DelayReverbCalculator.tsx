import { useState } from "react";
import { SegmentedControl } from "../../components/UiKit";
import { delayTable, isValidTempo, reverbTable, TEMPO_MAX, TEMPO_MIN, type DelayFeel } from "./tempoCalculators";
import { NumberField, type NumberRange } from "../../components/NumberField";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { formatNumber, unitText } from "../../i18n/format";
import { useToolStatus } from "../../components/useToolStatus";

export interface DelayReverbCalculatorProps {
  onStatusChange: (message: string) => void;
}

type Mode = "delay" | "reverb";
const FEELS: readonly DelayFeel[] = ["straight", "dotted", "triplet"];
const BPM_RANGE: NumberRange = { min: TEMPO_MIN, max: TEMPO_MAX, step: 0.1 };

export function DelayReverbCalculator({ onStatusChange }: DelayReverbCalculatorProps) {
  const language = useLanguage();
  const t = useT();
  const [mode, setMode] = useState<Mode>("delay");
  const [bpmText, setBpmText] = useState("120");
  const status = useToolStatus(t("delay.ready"), onStatusChange);
  const bpm = bpmText.trim() === "" ? Number.NaN : Number(bpmText);
  const valid = isValidTempo(bpm);

  const copy = (shown: string) => {
    const text = `${shown} ${unitText(language, "ms")}`;
    return status.copy(text, { copied: t("delay.copied", { value: text }), failed: t("tools.copyFailed") });
  };

  const valueButton = (valueMs: number) => {
    const shown = formatNumber(language, valueMs, { maxDecimals: 1 });
    return (
      <button
        type="button"
        className="tool-value"
        aria-label={t("delay.copyAria", { value: `${shown} ${unitText(language, "ms")}` })}
        onClick={() => void copy(shown)}
      >
        {`${shown} ${unitText(language, "ms")}`}
      </button>
    );
  };

  return (
    <section className="tool-pane delay-calculator" aria-label={t("delay.aria")}>
      <header className="tool-header">
        <h2>{t("delay.title")}</h2>
        <p>{t("delay.subtitle")}</p>
      </header>
      <div className="tool-controls">
        <SegmentedControl<Mode>
          ariaLabel={t("delay.modeAria")}
          activeValue={mode}
          onChange={setMode}
          options={[
            { value: "delay", label: t("delay.mode.delay") },
            { value: "reverb", label: t("delay.mode.reverb") },
          ]}
        />
        <NumberField label={t("delay.bpm")} range={BPM_RANGE} value={bpmText} onChange={setBpmText} />
      </div>
      {!valid ? (
        <p className="tool-warning" role="alert">
          {t("delay.invalid", { min: String(TEMPO_MIN), max: String(TEMPO_MAX) })}
        </p>
      ) : mode === "delay" ? (
        <table className="tool-table" aria-label={t("delay.tableAria")}>
          <thead>
            <tr>
              <th scope="col">{t("delay.division")}</th>
              {FEELS.map((feel) => (
                <th scope="col" key={feel}>
                  {t(`delay.${feel}`)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {delayTable(bpm).map((row) => (
              <tr key={row.division}>
                <th scope="row">{row.division}</th>
                {FEELS.map((feel) => (
                  <td key={feel}>{valueButton(row.valuesMs[feel])}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      ) : (
        <>
          <table className="tool-table" aria-label={t("reverb.tableAria")}>
            <thead>
              <tr>
                <th scope="col">{t("reverb.parameter")}</th>
                <th scope="col">{t("reverb.preDelay")}</th>
                <th scope="col">{t("reverb.decay")}</th>
              </tr>
            </thead>
            <tbody>
              {reverbTable(bpm).map((row) => (
                <tr key={row.size}>
                  <th scope="row">{t(`reverb.${row.size}`)}</th>
                  <td>{valueButton(row.preDelayMs)}</td>
                  <td>{valueButton(row.decayMs)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <p className="tool-hint">{t("reverb.guidance")}</p>
        </>
      )}
      <p className="tool-status" role="status">
        {status.message}
      </p>
    </section>
  );
}
