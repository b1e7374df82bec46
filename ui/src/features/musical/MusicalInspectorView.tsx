import type {
  AudioAnalysisResult,
  BpmEstimate,
  EnergyProfile,
  KeyEstimate,
  LoopInspectionResult,
  TransientProfile,
} from "../../records/audio";
import { formatTimelineTime } from "../problem-map/problemMapFormat";
import { useLanguage, useT, useTranslator } from "../../i18n/LanguageContext";
import { formatNumber, formatQuantity } from "../../i18n/format";
import { translateUncheckedKey } from "../../i18n/translate";
import { confidenceLevel, formatBpm, formatDriftMs, keyName, loopActionText } from "./musicalFormat";

const ANALYSIS_SPAN_SLACK = 0.01;
const NO_ENERGY_SEGMENT = 0.15;

export interface MusicalInspectorViewProps {
  result: AudioAnalysisResult;
}

/** Tempo, key and loop cards with the movement chart; nothing without a musical analysis. */
export function MusicalInspectorView({ result }: MusicalInspectorViewProps) {
  const t = useT();
  const musical = result.musicalAnalysis;
  if (!musical) {
    return null;
  }
  const partial = musical.analyzedSeconds + ANALYSIS_SPAN_SLACK < result.durationSeconds;
  return (
    <section className="musical-inspector" aria-label={t("musical.aria")}>
      <div className="musical-inspector-heading">
        <div>
          <span className="musical-eyebrow">{t("musical.eyebrow")}</span>
          <h4>{t("musical.title")}</h4>
          <p>{t("musical.hint")}</p>
        </div>
        {partial ? (
          <small className="musical-window">
            {t("musical.window", { duration: formatTimelineTime(musical.analyzedSeconds) })}
          </small>
        ) : null}
      </div>
      <div className="musical-inspector-grid">
        <TempoCard bpm={musical.bpm} />
        <KeyCard musicalKey={musical.key} />
        <LoopInspectorCard loop={musical.loopInspector} />
      </div>
      {musical.energyProfile || musical.transientProfile ? (
        <MusicalMotionProfile energy={musical.energyProfile} transients={musical.transientProfile} />
      ) : null}
      <p className="musical-inspector-scope">{t("musical.scope")}</p>
    </section>
  );
}

function Unavailable({ title, hint }: { title: string; hint: string }) {
  return (
    <div className="musical-unavailable">
      <strong>{title}</strong>
      <span>{hint}</span>
    </div>
  );
}

function TempoCard({ bpm }: { bpm: BpmEstimate | null }) {
  const language = useLanguage();
  const t = useT();
  return (
    <div className="musical-result" data-kind="tempo">
      <span className="musical-result-label">{t("musical.tempo")}</span>
      {bpm ? (
        <>
          <div className="musical-result-value">
            <strong>{formatBpm(bpm.value, language)}</strong> <span>BPM</span>
          </div>
          <MusicalConfidenceBadge confidence={bpm.confidence} />
          {bpm.alternatives.length > 0 ? (
            <div className="musical-tempo-alternatives">
              <span>{t("musical.otherTempo")}</span>
              <b>{`${bpm.alternatives.map((value) => formatBpm(value, language)).join(" / ")} BPM`}</b>
            </div>
          ) : null}
        </>
      ) : (
        <Unavailable
          title={t("musical.tempoUnavailable")}
          hint={t("musical.tempoUnavailableHint")}
        />
      )}
    </div>
  );
}

function KeyCard({ musicalKey }: { musicalKey: KeyEstimate | null }) {
  const language = useLanguage();
  const t = useT();
  return (
    <div className="musical-result" data-kind="key">
      <span className="musical-result-label">{t("musical.key")}</span>
      {musicalKey ? (
        <>
          <div className="musical-result-value">
            <strong className="musical-key-value">{keyName(musicalKey, language)}</strong>
          </div>
          <MusicalConfidenceBadge confidence={musicalKey.confidence} />
          {musicalKey.alternative ? (
            <div className="musical-result-secondary">
              {t("musical.keyAlternative")}: <b>{keyName(musicalKey.alternative, language)}</b>
            </div>
          ) : null}
        </>
      ) : (
        <Unavailable
          title={t("musical.keyUnavailable")}
          hint={t("musical.keyUnavailableHint")}
        />
      )}
    </div>
  );
}

export function MusicalConfidenceBadge({ confidence }: { confidence: number }) {
  const t = useT();
  const level = confidenceLevel(confidence);
  return (
    <span
      className="musical-confidence"
      data-level={level}
      title={t("musical.confidenceExact", { value: Math.floor(confidence * 100 + 0.5) })}
    >
      {t(`musical.confidence.${level}`)}
    </span>
  );
}

export function LoopInspectorCard({ loop }: { loop: LoopInspectionResult }) {
  const language = useLanguage();
  const t = useT();
  const tKey = useTranslator(translateUncheckedKey);
  return (
    <div className="musical-result" data-kind="loop" data-status={loop.status}>
      <span className="musical-result-label">{t("musical.loop")}</span>
      <div className="musical-loop-status">
        <strong>{tKey(`musical.loopStatus.${loop.status}`)}</strong>
        <i aria-hidden="true" />
      </div>
      {loop.nearestBeats !== null && loop.timingDriftMs !== null ? (
        <div className="musical-loop-metrics">
          <span>
            {t("musical.beats")}: <b>{loop.nearestBeats}</b>
          </span>
          {loop.nearestBars !== null ? (
            <span>
              {t("musical.bars")}: <b>{loop.nearestBars}</b>
            </span>
          ) : null}
          <span>
            {t("musical.drift")}: <b>{formatDriftMs(loop.timingDriftMs, language)}</b>
          </span>
        </div>
      ) : null}
      <p className="musical-loop-action">{loopActionText(loop, language)}</p>
      {loop.status !== "notApplicable" ? (
        <details className="musical-alternatives musical-loop-details">
          <summary>{t("musical.loopDetails")}</summary>
          <p>
            {t("musical.boundaryValue", {
              value: formatNumber(language, loop.boundaryDiscontinuity, { decimals: 3 }),
              threshold: formatNumber(language, loop.boundaryThreshold, { decimals: 3 }),
            })}
          </p>
        </details>
      ) : null}
    </div>
  );
}

export interface MusicalMotionProfileProps {
  energy: EnergyProfile | null;
  transients: TransientProfile | null;
}

export function MusicalMotionProfile({ energy, transients }: MusicalMotionProfileProps) {
  const language = useLanguage();
  const t = useT();
  const columns = energy ? energy.segments : (transients?.segments ?? []);
  const peak = energy ? energy.segments[energy.peakSegmentIndex] : undefined;
  return (
    <div className="musical-motion">
      <div className="musical-motion-header">
        <div>
          <h5>{t("musical.motionTitle")}</h5>
          <p>{t("musical.motionHint")}</p>
        </div>
        <div className="musical-motion-metrics">
          {energy ? (
            <span>
              <small>{t("musical.energySpan")}</small>
              <b>{formatQuantity(language, energy.dynamicRangeDb, "dB", { maxDecimals: 1 })}</b>
            </span>
          ) : null}
          {transients ? (
            <span>
              <small>{t("musical.attackRate")}</small>
              <b>
                {t("musical.attackRateValue", {
                  value: formatNumber(language, transients.eventsPerSecond, { maxDecimals: 1 }),
                })}
              </b>
            </span>
          ) : null}
          {peak ? (
            <span>
              <small>{t("musical.peakMoment")}</small>
              <b>{formatTimelineTime(peak.startSeconds)}</b>
            </span>
          ) : null}
        </div>
      </div>
      <div className="musical-motion-chart" role="img" aria-label={t("musical.motionAria")}>
        {columns.map((segment, index) => {
          const energySegment = energy?.segments[index];
          const transient = transients?.segments[index];
          const e = Math.round((energySegment ? energySegment.relativeEnergy : NO_ENERGY_SEGMENT) * 100);
          const a = Math.round((transient?.relativeDensity ?? 0) * 100);
          const description = t("musical.motionSegment", {
            start: formatTimelineTime(segment.startSeconds),
            end: formatTimelineTime(segment.endSeconds),
            energy: e,
            events: transient?.eventCount ?? 0,
          });
          return (
            <span key={index} className="musical-motion-column" title={description}>
              <i className="musical-motion-energy" style={{ height: `${Math.max(12, e)}%` }} />
              <i
                className="musical-motion-transient"
                data-empty={a === 0 ? "true" : "false"}
                style={{ height: `${Math.max(4, a)}%` }}
              />
              <span className="visually-hidden">{description}</span>
            </span>
          );
        })}
      </div>
    </div>
  );
}
