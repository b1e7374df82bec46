import { LoaderCircle } from "lucide-react";
import { useCallback, useEffect, useRef, useState, type CSSProperties } from "react";
import { Button, ProgressRow } from "../../components/UiKit";
import { describeCommandError, isCancelledError } from "../../i18n/commandError";
import { useLanguage, useT, type Translator } from "../../i18n/LanguageContext";
import { subscribeForEffect } from "../../platform/effectSubscription";
import { useShell } from "../../platform/shellContext";
import { SpectrumChart } from "./SpectrumChart";
import { listenSpectrumProgress, SpectrumJobClient, type SpectrumComparisonResult } from "./spectrumJobClient";
import { bandVerdict, formatAnalyzedSeconds, formatLevelCorrection, type BandVerdict } from "./spectrumVerdicts";

export interface SpectrumComparisonViewProps {
  aPath: string | null;
  bPath: string | null;
  aLabel: string;
  bLabel: string;
  onStatusChange: (message: string) => void;
}

/** The spectra of the two loaded files, matched in level, with a verdict per band. */
export function SpectrumComparisonView({ aPath, bPath, aLabel, bLabel, onStatusChange }: SpectrumComparisonViewProps) {
  const language = useLanguage();
  const t = useT();
  const { desktop } = useShell();
  const [result, setResult] = useState<SpectrumComparisonResult | null>(null);
  const [progress, setProgress] = useState(0);
  const [running, setRunning] = useState(false);
  const [message, setMessage] = useState(() => t("spectrum.ready"));
  const jobId = useRef<string | null>(null);
  const runCounter = useRef(0);

  useEffect(() => {
    if (!desktop) {
      return;
    }
    return subscribeForEffect(
      listenSpectrumProgress,
      (event) => {
        if (event.jobId === jobId.current) {
          setProgress(event.progress);
        }
      },
      () => setMessage(t("spectrum.progressUnavailable")),
    );
  }, [language]);

  // New files (or a new language) start over; a running job is no longer wanted.
  useEffect(() => {
    runCounter.current += 1;
    setResult(null);
    setProgress(0);
    setMessage(t("spectrum.ready"));
    const running = jobId.current;
    if (running !== null) {
      SpectrumJobClient.cancel(running).catch(() => undefined);
      jobId.current = null;
      setRunning(false);
    }
  }, [aPath, bPath, language]);

  // An unmounted view leaves no job behind.
  useEffect(
    () => () => {
      runCounter.current += 1;
      if (jobId.current !== null) {
        SpectrumJobClient.cancel(jobId.current).catch(() => undefined);
        jobId.current = null;
      }
    },
    [],
  );

  const canRun = aPath !== null && bPath !== null && !running && desktop;

  const run = useCallback(async () => {
    if (aPath === null || bPath === null || jobId.current !== null) {
      return;
    }
    const id = `spectrum-${Date.now()}`;
    runCounter.current += 1;
    const runNumber = runCounter.current;
    jobId.current = id;
    setResult(null);
    setProgress(0);
    setRunning(true);
    const started = t("spectrum.started");
    setMessage(started);
    onStatusChange(started);
    try {
      const answer = await SpectrumJobClient.compare(id, aPath, bPath);
      if (runNumber !== runCounter.current) {
        return;
      }
      setResult(answer);
      setProgress(1);
      const complete = t("spectrum.complete");
      setMessage(complete);
      onStatusChange(complete);
    } catch (error) {
      if (runNumber !== runCounter.current) {
        return;
      }
      setMessage(describeCommandError(language, error));
      onStatusChange(t(isCancelledError(error) ? "spectrum.cancelled" : "spectrum.failed"));
    } finally {
      if (runNumber === runCounter.current) {
        jobId.current = null;
        setRunning(false);
      }
    }
  }, [aPath, bPath, language, onStatusChange]);

  const cancel = async () => {
    const id = jobId.current;
    if (id === null) {
      return;
    }
    try {
      await SpectrumJobClient.cancel(id);
    } catch {
      // The run ends on its own answer either way.
    }
    if (jobId.current !== id) {
      // The run ended while the cancel was on its way: its own message stands.
      return;
    }
    const cancelling = t("spectrum.cancelling");
    setMessage(cancelling);
    onStatusChange(cancelling);
  };

  const missingPath = aPath === null || bPath === null;
  return (
    <section className="spectrum-comparison" aria-labelledby="spectrum-title">
      <header className="spectrum-heading">
        <div>
          <h3 id="spectrum-title">{t("spectrum.title")}</h3>
          <p>{t("spectrum.subtitle")}</p>
        </div>
        <div className="spectrum-actions">
          <Button variant="primary" disabled={!canRun} onClick={() => void run()}>
            {running ? <LoaderCircle className="ui-spinner" aria-hidden="true" size={16} /> : null}
            {running ? t("spectrum.analyzing") : t("spectrum.analyze")}
          </Button>
          {running ? <Button onClick={() => void cancel()}>{t("spectrum.cancel")}</Button> : null}
        </div>
      </header>
      {missingPath ? (
        <div className="spectrum-empty">
          <strong>{t("spectrum.emptyTitle")}</strong>
          <p>{t("spectrum.emptyHint")}</p>
        </div>
      ) : null}
      {running || progress > 0 ? <ProgressRow label={t("spectrum.progressAria")} value={progress} /> : null}
      {result ? (
        <div className="spectrum-result">
          <ul className="spectrum-legend" aria-label={t("spectrum.legendAria")}>
            <li data-side="a">
              <span className="spectrum-swatch" aria-hidden="true" />A: {aLabel}
            </li>
            <li data-side="b">
              <span className="spectrum-swatch" aria-hidden="true" />B: {bLabel}
            </li>
            <li>{t("spectrum.levelMatched")}</li>
          </ul>
          <SpectrumChart result={result} ariaLabel={t("spectrum.chartAria")} />
          <dl className="spectrum-summary">
            <div>
              <dt>{t("spectrum.levelCorrection")}</dt>
              <dd>{t("spectrum.levelCorrectionValue", { value: formatLevelCorrection(result.aToBLevelMatchDb, language) })}</dd>
            </div>
            <div>
              <dt>{t("spectrum.analyzed")}</dt>
              <dd>
                {t("spectrum.analyzedValue", {
                  aSeconds: formatAnalyzedSeconds(language, result.a.analyzedSeconds),
                  bSeconds: formatAnalyzedSeconds(language, result.b.analyzedSeconds),
                })}
              </dd>
            </div>
          </dl>
          <section className="spectrum-bands" aria-labelledby="spectrum-bands-title">
            <h4 id="spectrum-bands-title">{t("spectrum.bandsTitle")}</h4>
            <p>{t("spectrum.bandsHint")}</p>
            <ul>
              {result.bandDifferences.map((band) => (
                <BandRow
                  key={band.id}
                  verdict={bandVerdict(band, language)}
                  aLabel={aLabel}
                  bLabel={bLabel}
                />
              ))}
            </ul>
          </section>
        </div>
      ) : null}
      <p className="spectrum-message" role="status">
        {message}
      </p>
    </section>
  );
}

function verdictText(t: Translator, verdict: BandVerdict, aLabel: string, bLabel: string): string {
  switch (verdict.side) {
    case "unavailable":
      return t("spectrum.unavailable");
    case "similar":
      return t("spectrum.similarEnergy");
    default:
      return t("spectrum.moreEnergy", {
        label: verdict.side === "a" ? aLabel : bLabel,
        difference: verdict.difference ?? "",
      });
  }
}

function BandRow({
  verdict,
  aLabel,
  bLabel,
}: {
  verdict: BandVerdict;
  aLabel: string;
  bLabel: string;
}) {
  const t = useT();
  const hasFill = verdict.side === "a" || verdict.side === "b";
  return (
    <li className="spectrum-band-row" data-side={verdict.side}>
      <strong>{t(`spectrum.band.${verdict.id}`)}</strong>
      <span className="spectrum-difference">{verdictText(t, verdict, aLabel, bLabel)}</span>
      <span className="spectrum-band-bar" aria-hidden="true">
        <span>A</span>
        <span className="spectrum-band-track">
          {hasFill ? (
            <span
              className="spectrum-band-fill"
              data-side={verdict.side}
              style={{ "--spectrum-fill": `${verdict.fillPercent}%` } as CSSProperties}
            />
          ) : null}
        </span>
        <span>B</span>
      </span>
    </li>
  );
}
