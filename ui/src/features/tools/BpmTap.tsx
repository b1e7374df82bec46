import { useEffect, useRef, useState } from "react";
import { useLanguage, useT, type Translator } from "../../i18n/LanguageContext";
import type { Language } from "../../i18n/translate";
import { createTapTempoState, registerTap, type TapTempoState } from "./tapTempo";
import { tapKeyAction } from "./tapKeys";
import { formatNumber, formatTempo } from "../../i18n/format";

export interface BpmTapProps {
  isKeyboardEnabled: boolean;
  onStatusChange: (message: string) => void;
}

const EMPTY = "--";

export function tapStatusText(t: Translator, language: Language, state: TapTempoState): string {
  if (state.ignoredTapReason === "too-soon") {
    return t("bpm.statusIgnoredDouble");
  }
  if (state.ignoredTapReason === "stale-interval") {
    return t("bpm.statusNewWindow");
  }
  if (state.tapCount === 0) {
    return t("bpm.statusReady");
  }
  if (state.bpm === null) {
    return t("bpm.statusSecondTap");
  }
  return formatTempo(language, state.bpm);
}

export function BpmTap({ isKeyboardEnabled, onStatusChange }: BpmTapProps) {
  const language = useLanguage();
  const [state, setState] = useState(createTapTempoState);
  const report = useRef(onStatusChange);
  report.current = onStatusChange;
  const t = useT();

  const tap = () => setState((previous) => registerTap(previous, performance.now()));
  const reset = () => setState(createTapTempoState());

  const status = tapStatusText(t, language, state);
  // Each new status text goes to the shell too, the first one included.
  useEffect(() => {
    report.current(status);
  }, [status]);

  useEffect(() => {
    if (!isKeyboardEnabled) {
      return;
    }
    const onKeyDown = (event: KeyboardEvent) => {
      const action = tapKeyAction(event);
      if (action === null) {
        return;
      }
      event.preventDefault();
      if (action === "reset") {
        setState(createTapTempoState());
      } else {
        setState((previous) => registerTap(previous, performance.now()));
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [isKeyboardEnabled]);

  // Exactly `digits` decimals: a tempo reads 120.0, never a bare 120 beside 119.8.
  const value = (number: number | null, digits: number) =>
    number === null ? EMPTY : formatNumber(language, number, { decimals: digits });

  return (
    <section className="bpm-tap" aria-label={t("bpm.aria")}>
      <div className="bpm-meter" role="group" aria-label={t("bpm.current")}>
        <span className="bpm-meter-label">{t("bpm.current")}</span>
        <strong className="bpm-meter-value" data-testid="bpm-value">
          {value(state.bpm, 1)}
        </strong>
      </div>
      <button type="button" className="bpm-tap-pad" onClick={tap}>
        <span>{t("bpm.tap")}</span>
        <small>Space / Enter</small>
      </button>
      <button type="button" className="secondary-button bpm-reset" onClick={reset}>
        {`${t("bpm.reset")} · Esc`}
      </button>
      <dl className="bpm-stats" aria-label={t("bpm.statsAria")}>
        <div>
          <dt>{t("bpm.rounded")}</dt>
          <dd>{state.roundedBpm === null ? EMPTY : String(state.roundedBpm)}</dd>
        </div>
        <div>
          <dt>{t("bpm.taps")}</dt>
          <dd>{state.tapCount}</dd>
        </div>
        <div>
          <dt>{t("bpm.intervals")}</dt>
          <dd>{state.intervalCount}</dd>
        </div>
        <div>
          <dt>{t("bpm.averageMs")}</dt>
          <dd>{value(state.averageIntervalMs === null ? null : Math.round(state.averageIntervalMs), 0)}</dd>
        </div>
      </dl>
      <p className="tool-status" role="status">
        {status}
      </p>
    </section>
  );
}
