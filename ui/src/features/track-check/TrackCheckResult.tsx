import { ArrowRight, CircleCheck, Download, FolderPlus, Gauge, RefreshCw, TriangleAlert } from "lucide-react";
import type { ReactNode } from "react";
import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import { assessmentActionKey, assessmentText } from "../assessment/assessmentCopy";
import type { AnalysisAssessment } from "../assessment/assessmentTypes";
import { buildExportCheck } from "../assessment/exportChecker";
import { buildGuidanceText } from "../assessment/guidance";
import { buildMetricCards, buildMetricRangeBars, metricStatusKey } from "../assessment/metricCards";
import {
  compareVersions,
  comparisonMetricKey,
  comparisonTextKey,
  formatDelta,
  scoreTrend,
} from "../assessment/resultComparisons";
import type { AudioAnalysisResult, AudioFileInfo } from "../audio/audioTypes";
import { assessmentFromHistoryEntry } from "../history/historyEntryBuilder";
import type { AnalysisHistoryEntry, HistoryExportCheck } from "../history/historyTypes";
import { MusicalInspectorView } from "../musical/MusicalInspectorView";
import { ProblemMapView } from "../problem-map/ProblemMapView";
import { Button, Disclosure } from "../../components/UiKit";
import { formattingLocale, translate, translateUncheckedKey, type Language } from "../../i18n/translate";

export interface TrackCheckResultProps {
  result: AudioAnalysisResult;
  targetId: string;
  language: Language;
  selectedAudioInfo: AudioFileInfo | null;
  currentEntry: AnalysisHistoryEntry | null;
  previousEntry: AnalysisHistoryEntry | null;
  showTechnicalDetailsByDefault: boolean;
  checkDisabled: boolean;
  exportRunning: boolean;
  onOpenInReference: () => void;
  onCheckAgain: () => void;
  onAddToProject: (entry: AnalysisHistoryEntry) => void;
  onExportReport: (entry: AnalysisHistoryEntry) => void;
}

/** The verdict to show: the stored one of the current entry, else a fresh assessment. */
export function shownAssessment(
  result: AudioAnalysisResult,
  targetId: string,
  audioInfo: AudioFileInfo | null,
  currentEntry: AnalysisHistoryEntry | null,
): AnalysisAssessment {
  const fresh = buildAnalysisAssessment({ analysis: result, audioInfo, targetId });
  return (currentEntry ? assessmentFromHistoryEntry(currentEntry, fresh) : null) ?? fresh;
}

/** The dash of the score ring: a share of 100, never outside 0..100. */
export function scoreRingDash(score: number): number {
  return Math.min(100, Math.max(0, score * 10));
}

const fixed = (value: number | null, decimals: number, suffix = "") =>
  value === null || !Number.isFinite(value) ? "--" : `${value.toFixed(decimals)}${suffix}`;

export function TrackCheckResult(props: TrackCheckResultProps) {
  const { result, targetId, language, selectedAudioInfo, currentEntry, previousEntry, showTechnicalDetailsByDefault } =
    props;
  const assessment = shownAssessment(result, targetId, selectedAudioInfo, currentEntry);
  const target = assessment.target;
  const [primary, ...further] = assessment.improvements;
  return (
    <div className="analysis-results ui-result-reveal" data-tour="check-result">
      <section className="assessment-panel" data-status={assessment.status}>
        <div className="assessment-verdict">
          <ScoreRing score={assessment.score} language={language} />
          <div className="assessment-verdict-text">
            <div className="assessment-status-line">
              <StatusIcon status={assessment.status} />
              <strong>{assessmentText(language, assessment.statusKey)}</strong>
              <span className="assessment-scope-chip" title={translate(language, "analyzer.assessmentScope")}>
                {translate(language, "analyzer.scopeShort")}
              </span>
            </div>
            <h3>{assessmentText(language, assessment.headlineKey)}</h3>
            <p>{assessmentText(language, assessment.summaryKey)}</p>
          </div>
        </div>
        <div className="assessment-primary">
          {primary ? (
            <>
              <span className="assessment-primary-label">{translate(language, "analyzer.doFirst")}</span>
              <RecommendationItem copyKey={primary} result={result} assessment={assessment} language={language} compact />
            </>
          ) : (
            <div className="recommendation-item" data-compact="true">
              <CircleCheck aria-hidden="true" size={18} />
              <div>
                <strong>{translate(language, "analyzer.finalListening")}</strong>
                <p>{translate(language, "analyzer.finalListeningHint")}</p>
              </div>
            </div>
          )}
        </div>
        <NextActions {...props} />
        <MetricMap result={result} assessment={assessment} language={language} />
        <Disclosure className="measured-findings" title={translate(language, "analyzer.moreMeasuredFindings")}>
          <div className="measured-findings-columns" data-single={further.length === 0 ? "true" : "false"}>
            <div>
              <h4>{translate(language, "analyzer.whatGood")}</h4>
              {assessment.positives.length > 0 ? (
                <ul>
                  {assessment.positives.map((key) => (
                    <li key={key}>{assessmentText(language, key)}</li>
                  ))}
                </ul>
              ) : (
                <p>{translate(language, "analyzer.noStrongSignals")}</p>
              )}
            </div>
            {further.length > 0 ? (
              <div>
                <h4>{translate(language, "analyzer.otherImprovements")}</h4>
                {further.map((key) => (
                  <RecommendationItem key={key} copyKey={key} result={result} assessment={assessment} language={language} />
                ))}
              </div>
            ) : null}
          </div>
        </Disclosure>
        <ScoreExplanation assessment={assessment} language={language} />
      </section>
      <Disclosure
        className="technical-details check-additional-results"
        title={translate(language, "analyzer.additionalResults")}
        meta={translate(language, "analyzer.additionalResultsHint")}
        open={showTechnicalDetailsByDefault || undefined}
      >
        <MusicalInspectorView result={result} language={language} />
        <ProblemMapView result={result} language={language} />
        {selectedAudioInfo ? (
          <ExportCheckCard
            exportCheck={currentEntry?.exportCheck ?? buildExportCheck(selectedAudioInfo, target)}
            language={language}
          />
        ) : null}
        {currentEntry && previousEntry ? (
          <PreviousCheckComparison current={currentEntry} previous={previousEntry} language={language} />
        ) : null}
      </Disclosure>
      <Disclosure
        className="technical-details"
        title={translate(language, "analyzer.technicalDetails")}
        meta={translate(language, "analyzer.advancedMode")}
        open={showTechnicalDetailsByDefault || undefined}
      >
        <TargetGuidanceList result={result} assessment={assessment} language={language} />
        <div className="metrics-grid">
          <Measurement label={translate(language, "analyzer.samplePeak")} value={fixed(result.samplePeakDbfs, 2, " dBFS")} />
          <Measurement label={translate(language, "analyzer.rms")} value={fixed(result.rmsDbfs, 2, " dBFS")} />
          <Measurement
            label={translate(language, "analyzer.integratedLufs")}
            value={fixed(result.integratedLufs, 2, " LUFS")}
            help={translate(language, "analyzer.help.lufs")}
          />
          <Measurement
            label={translate(language, "analyzer.truePeak")}
            value={fixed(result.truePeakDbtp, 2, " dBTP")}
            help={translate(language, "analyzer.help.truePeak")}
          />
          <Measurement
            label={translate(language, "analyzer.loudnessRange")}
            value={fixed(result.loudnessRangeLu, 2, " LU")}
            help={translate(language, "analyzer.help.lra")}
          />
          <Measurement
            label={translate(language, "analyzer.stereoCorrelation")}
            value={fixed(result.stereoCorrelation, 2)}
            help={translate(language, "analyzer.help.stereo")}
          />
          <Measurement label={translate(language, "audioMetadata.duration")} value={fixed(result.durationSeconds, 2, " s")} />
          <Measurement
            label={translate(language, "audioMetadata.frames")}
            value={new Intl.NumberFormat(formattingLocale(language)).format(result.sampleFrames)}
          />
        </div>
      </Disclosure>
    </div>
  );
}

function StatusIcon({ status }: { status: string }) {
  if (status === "excellent") {
    return <CircleCheck aria-hidden="true" size={18} />;
  }
  if (status === "needsWork") {
    return <TriangleAlert aria-hidden="true" size={18} />;
  }
  return <Gauge aria-hidden="true" size={18} />;
}

export function ScoreRing({ score, language }: { score: number; language: Language }) {
  const text = score.toFixed(1);
  return (
    <div className="score-ring" role="img" aria-label={translate(language, "analyzer.scoreAria", { score: text })}>
      <svg viewBox="0 0 120 120" width="120" height="120" aria-hidden="true">
        <circle className="score-ring-track" cx="60" cy="60" r="52" pathLength={100} />
        <circle
          className="score-ring-value"
          cx="60"
          cy="60"
          r="52"
          pathLength={100}
          strokeDasharray={`${scoreRingDash(score)} 100`}
        />
      </svg>
      <div className="score-ring-label" aria-hidden="true">
        <small>{translate(language, "analyzer.score")}</small>
        <strong>{text}</strong>
        <span>/ 10</span>
      </div>
    </div>
  );
}

interface RecommendationItemProps {
  copyKey: string;
  result: AudioAnalysisResult;
  assessment: AnalysisAssessment;
  language: Language;
  compact?: boolean;
}

export function RecommendationItem({ copyKey, result, assessment, language, compact = false }: RecommendationItemProps) {
  const title = assessmentText(language, copyKey);
  const actionKey = assessmentActionKey(copyKey);
  const detail = actionKey ? assessmentText(language, actionKey) : null;
  const note = buildGuidanceText(copyKey, result, assessment.target, language);
  if (compact) {
    return (
      <div
        className="recommendation-item"
        data-compact="true"
        aria-label={[title, detail, note].filter(Boolean).join(" ")}
      >
        <TriangleAlert aria-hidden="true" size={18} />
        <div>
          <strong>{detail ?? title}</strong>
          {note ? <p>{note}</p> : null}
        </div>
      </div>
    );
  }
  return (
    <div className="recommendation-item">
      <div>
        <strong>{title}</strong>
        {detail ? <p>{detail}</p> : null}
        {note ? <p className="recommendation-note">{note}</p> : null}
      </div>
    </div>
  );
}

function NextActions(props: TrackCheckResultProps) {
  const { language, selectedAudioInfo, currentEntry, checkDisabled, exportRunning } = props;
  return (
    <section className="next-actions" data-tour="check-next" aria-label={translate(language, "analyzer.workflowAria")}>
      <div>
        <h4>{translate(language, "analyzer.nextActions")}</h4>
        <p>{translate(language, "analyzer.nextActionsHint")}</p>
      </div>
      <Button variant="primary" disabled={!selectedAudioInfo} onClick={props.onOpenInReference}>
        {translate(language, "analyzer.openInReference")}
        <ArrowRight aria-hidden="true" size={16} />
      </Button>
      <Disclosure className="next-actions-more" title={translate(language, "analyzer.moreActions")}>
        <div className="next-actions-list">
          <Button variant="secondary" disabled={checkDisabled} onClick={props.onCheckAgain}>
            <RefreshCw aria-hidden="true" size={16} />
            {translate(language, "analyzer.checkAgain")}
          </Button>
          {currentEntry ? (
            <>
              <Button variant="secondary" onClick={() => props.onAddToProject(currentEntry)}>
                <FolderPlus aria-hidden="true" size={16} />
                {translate(language, "projects.addToProject")}
              </Button>
              <Button variant="secondary" disabled={exportRunning} onClick={() => props.onExportReport(currentEntry)}>
                <Download aria-hidden="true" size={16} />
                {translate(language, exportRunning ? "analyzer.exportingReport" : "analyzer.exportReport")}
              </Button>
            </>
          ) : null}
        </div>
      </Disclosure>
    </section>
  );
}

function MetricMap({
  result,
  assessment,
  language,
}: {
  result: AudioAnalysisResult;
  assessment: AnalysisAssessment;
  language: Language;
}) {
  const bars = buildMetricRangeBars(result, assessment.target, language);
  return (
    <section className="metric-map">
      <div className="metric-map-heading">
        <h4>{translate(language, "analyzer.metricMapTitle")}</h4>
        <span className="visually-hidden">{translate(language, "analyzer.metricMapHint")}</span>
        <div className="metric-map-legend" aria-hidden="true">
          <span data-legend="track">{translate(language, "analyzer.metricMapTrack")}</span>
          <span data-legend="target">{translate(language, "analyzer.metricMapTarget")}</span>
        </div>
      </div>
      <div className="metric-map-cards">
        {bars.map((bar) => (
          <div key={bar.id} className="metric-map-card" data-status={bar.status}>
            <div className="metric-map-card-heading">
              <span title={bar.help}>{bar.label}</span>
              <strong>{translate(language, metricStatusKey(bar.status))}</strong>
            </div>
            <div className="metric-map-rail" aria-hidden="true">
              <span
                className="metric-map-band"
                style={{
                  left: `${bar.targetStartPercent}%`,
                  width: `${Math.max(0, bar.targetEndPercent - bar.targetStartPercent)}%`,
                }}
              />
              {bar.markerPercent !== null ? (
                <span className="metric-map-marker" style={{ left: `${bar.markerPercent}%` }} />
              ) : null}
            </div>
            <div className="metric-map-values">
              <b>{bar.current}</b>
              <span>{bar.target}</span>
            </div>
          </div>
        ))}
      </div>
    </section>
  );
}

function ScoreExplanation({ assessment, language }: { assessment: AnalysisAssessment; language: Language }) {
  const deductions = assessment.triggeredRules.filter((rule) => rule.scoreImpact < 0);
  const passed = assessment.triggeredRules.filter((rule) => rule.severity === "positive");
  return (
    <Disclosure className="score-explanation" title={translate(language, "analyzer.scoreExplanation")}>
      <p className="score-explanation-hint">{translate(language, "analyzer.scoreExplanationHint")}</p>
      <h5>{translate(language, "analyzer.scoreDeductions")}</h5>
      {deductions.length > 0 ? (
        <ul>
          {deductions.map((rule) => {
            const action = assessmentActionKey(rule.messageKey);
            return (
              <li key={rule.id}>
                <strong>{assessmentText(language, rule.messageKey)}</strong>
                {action ? <span>{assessmentText(language, action)}</span> : null}
                <em>{translate(language, "analyzer.scoreImpact", { impact: rule.scoreImpact.toFixed(1) })}</em>
              </li>
            );
          })}
        </ul>
      ) : (
        <p>{translate(language, "analyzer.scoreNoDeductions")}</p>
      )}
      <h5>{translate(language, "analyzer.scorePositiveFactors")}</h5>
      <ul>
        {passed.map((rule) => (
          <li key={rule.id}>
            <strong>{assessmentText(language, rule.messageKey)}</strong>
            <em>{translate(language, "analyzer.scoreNoImpact")}</em>
          </li>
        ))}
      </ul>
      <h5>{translate(language, "analyzer.scoreLimitations")}</h5>
      <p>{translate(language, "analyzer.assessmentScope")}</p>
    </Disclosure>
  );
}

export function ExportCheckCard({ exportCheck, language }: { exportCheck: HistoryExportCheck; language: Language }) {
  return (
    <section className="export-check-card" data-status={exportCheck.status}>
      <h4>{translate(language, "exportChecker.title")}</h4>
      <p className="export-check-hint">{translate(language, "exportChecker.hint")}</p>
      <strong className="export-check-status">
        {translateUncheckedKey(language, `exportChecker.status.${exportCheck.status}`)}
      </strong>
      <Disclosure
        title={translate(language, "exportChecker.details")}
        meta={translate(language, "exportChecker.summary", {
          passed: exportCheck.passedCount,
          warnings: exportCheck.warningCount,
        })}
      >
        <ul className="export-check-findings">
          {exportCheck.findings.map((finding) => (
            <li key={finding.id} data-severity={finding.severity}>
              {translateUncheckedKey(language, finding.messageKey, finding.replacements)}
            </li>
          ))}
        </ul>
      </Disclosure>
    </section>
  );
}

export function ComparisonCells({
  current,
  previous,
  language,
}: {
  current: AnalysisHistoryEntry;
  previous: AnalysisHistoryEntry;
  language: Language;
}) {
  return (
    <div className="analysis-comparison-grid">
      {compareVersions(current, previous).map((row) => (
        <div key={row.id} className="analysis-comparison-cell">
          <span>{translate(language, comparisonMetricKey(row.id))}</span>
          <strong>{`${row.previous.toFixed(row.decimals)} → ${row.current.toFixed(row.decimals)}${row.suffix}`}</strong>
          <small>{`${formatDelta(row.delta, row.decimals)}${row.suffix}`}</small>
        </div>
      ))}
    </div>
  );
}

function PreviousCheckComparison({
  current,
  previous,
  language,
}: {
  current: AnalysisHistoryEntry;
  previous: AnalysisHistoryEntry;
  language: Language;
}) {
  const trend = scoreTrend(current, previous);
  return (
    <section className="previous-check-comparison" data-trend={trend}>
      <h4>{translate(language, "analyzer.comparisonTitle")}</h4>
      <p className="comparison-hint">{translate(language, "analyzer.comparisonHint")}</p>
      <p>{translate(language, comparisonTextKey(trend))}</p>
      <ComparisonCells current={current} previous={previous} language={language} />
    </section>
  );
}

function TargetGuidanceList({
  result,
  assessment,
  language,
}: {
  result: AudioAnalysisResult;
  assessment: AnalysisAssessment;
  language: Language;
}) {
  return (
    <section className="target-guidance">
      <h4>{translate(language, "analyzer.targetGuidance")}</h4>
      <p>{translate(language, "analyzer.targetGuidanceHint")}</p>
      <div className="target-guidance-rows">
        {buildMetricCards(result, assessment.target, language).map((card) => (
          <div key={card.id} className="target-guidance-row" data-status={card.status}>
            <span title={card.help}>{card.label}</span>
            <span>
              <small>{translate(language, "analyzer.targetCurrent")}</small> <b>{card.current}</b>
            </span>
            <span>
              <small>{translate(language, "analyzer.targetDesired")}</small> <b>{card.target}</b>
            </span>
            <strong>{translate(language, metricStatusKey(card.status))}</strong>
          </div>
        ))}
      </div>
    </section>
  );
}

function Measurement({ label, value, help }: { label: string; value: ReactNode; help?: string }) {
  return (
    <div className="metric" title={help}>
      <span>{label}</span>
      <strong>{value}</strong>
    </div>
  );
}
