import { useEffect, useState } from "react";
import type { AudioAnalysisResult, AudioIssueMarker } from "../../records/audio";
import { useLanguage, useT, useTranslator, type Translator } from "../../i18n/LanguageContext";
import { translateUncheckedKey } from "../../i18n/translate";
import { formatIssueValue, formatTimelineTime, markerLane, overviewBarHeight, timelinePosition } from "./problemMapFormat";

const BAR_DELAY_STEP_MS = 4;
const BAR_DELAY_MAX_MS = 420;
const MARKER_DELAY_STEP_MS = 36;
const MARKER_DELAY_MAX_MS = 480;

// Marker kinds come from the analysis, so their keys are looked up unchecked.
const kindText = (tKey: (key: string) => string, kind: string, part: "title" | "description" | "action") =>
  tKey(`problemMap.${kind}.${part}`);

const severityText = (t: Translator, severity: string) =>
  t(severity === "warning" ? "problemMap.severity.warning" : "problemMap.severity.info");

export interface ProblemMapViewProps {
  result: AudioAnalysisResult;
}

/** The overview strip with one button per issue marker and the explanation of the chosen one. */
export function ProblemMapView({ result }: ProblemMapViewProps) {
  const t = useT();
  const tKey = useTranslator(translateUncheckedKey);
  const overview = result.overview ?? [];
  const markers = result.issueMarkers ?? [];
  const [selected, setSelected] = useState(0);
  useEffect(() => setSelected(0), [result]);
  if (overview.length === 0) {
    return null;
  }
  const marker = markers[selected] ?? null;
  const hasWarnings = markers.some((item) => item.severity === "warning");
  return (
    <section className="problem-map" data-has-warnings={hasWarnings ? "true" : "false"}>
      <header className="problem-map-heading">
        <div>
          <span className="problem-map-eyebrow">{t("problemMap.eyebrow")}</span>
          <h4>{t("problemMap.title")}</h4>
          <p>{t("problemMap.hint")}</p>
        </div>
        <div className="problem-map-summary" aria-label={t("problemMap.summary", { count: markers.length })}>
          <strong aria-hidden="true">{markers.length}</strong>
          <span aria-hidden="true">{t("problemMap.markers", { count: markers.length })}</span>
        </div>
      </header>
      <div className="problem-map-timeline" role="group" aria-label={t("problemMap.timelineAria")}>
        <div className="problem-map-waveform" aria-hidden="true">
          {overview.map((point, index) => {
            const peak = overviewBarHeight(point.peakDbfs);
            const rms = Math.min(peak, overviewBarHeight(point.rmsDbfs));
            return (
              <span
                key={index}
                className="problem-map-waveform-bar"
                style={{ animationDelay: `${Math.min(index * BAR_DELAY_STEP_MS, BAR_DELAY_MAX_MS)}ms` }}
              >
                <i className="problem-map-peak" style={{ height: `${peak}%` }} />
                <i className="problem-map-rms" style={{ height: `${rms}%` }} />
              </span>
            );
          })}
        </div>
        <div className="problem-map-marker-layer" role="group" aria-label={t("problemMap.markersAria")}>
          {markers.map((item, index) => (
            <button
              key={`${item.kind}-${item.startSeconds}-${index}`}
              type="button"
              className="problem-map-marker"
              data-severity={item.severity}
              data-selected={index === selected ? "true" : "false"}
              aria-pressed={index === selected}
              aria-label={t("problemMap.markerAria", {
                title: kindText(tKey, item.kind, "title"),
                time: formatTimelineTime(item.startSeconds),
                severity: severityText(t, item.severity),
              })}
              style={{
                left: `${timelinePosition(item.startSeconds, result.durationSeconds)}%`,
                top: `${markerLane(item.kind)}%`,
                animationDelay: `${Math.min(index * MARKER_DELAY_STEP_MS, MARKER_DELAY_MAX_MS)}ms`,
              }}
              onClick={() => setSelected(index)}
            >
              <span />
            </button>
          ))}
        </div>
        <div className="problem-map-time-axis" aria-hidden="true">
          <span>0:00</span>
          <span>{formatTimelineTime(result.durationSeconds)}</span>
        </div>
      </div>
      {marker ? (
        <ProblemMapMarkerDetail key={`${marker.kind}-${marker.startSeconds}`} marker={marker} />
      ) : (
        <div className="problem-map-clear" role="status">
          <strong>{t("problemMap.clear")}</strong>
          <span>{t("problemMap.clearHint")}</span>
        </div>
      )}
      <p className="problem-map-scope">{t("problemMap.scoreNote")}</p>
    </section>
  );
}

export interface ProblemMapMarkerDetailProps {
  marker: AudioIssueMarker;
}

export function ProblemMapMarkerDetail({ marker }: ProblemMapMarkerDetailProps) {
  const language = useLanguage();
  const t = useT();
  const tKey = useTranslator(translateUncheckedKey);
  const value = formatIssueValue(marker.kind, marker.value, language);
  const threshold = value === null ? null : formatIssueValue(marker.kind, marker.threshold, language);
  return (
    <div className="problem-map-detail" data-severity={marker.severity} aria-live="polite">
      <div className="problem-map-detail-heading">
        <span>{severityText(t, marker.severity)}</span>
        <strong>{kindText(tKey, marker.kind, "title")}</strong>
        <time>{formatTimelineTime(marker.startSeconds)}</time>
      </div>
      <p>{kindText(tKey, marker.kind, "description")}</p>
      <div className="problem-map-detail-action">
        {value !== null ? (
          <span className="problem-map-measured">
            {t("problemMap.measured")}: <b>{value}</b>
            {threshold !== null ? (
              <>
                {" · "}
                {t("problemMap.threshold")}: <b>{threshold}</b>
              </>
            ) : null}
          </span>
        ) : null}
        <span>{kindText(tKey, marker.kind, "action")}</span>
      </div>
    </div>
  );
}
