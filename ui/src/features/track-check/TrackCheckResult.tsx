import { useLanguage } from "../../i18n/LanguageContext";
import { localizedReplacements } from "../../i18n/plainText";
import { formatNumber, formatQuantity, formatSeconds, type Unit } from "../../i18n/format";
import { ArrowRight, CircleCheck, Download, FolderPlus, Gauge, RefreshCw, TriangleAlert } from "lucide-react";
import type { ReactNode } from "react";
import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import { assessmentActionKey, assessmentText } from "../assessment/assessmentCopy";
import type { AnalysisAssessment } from "../assessment/assessmentTypes";
import { buildExportCheck } from "../assessment/exportChecker";
import { buildGuidanceText } from "../assessment/guidance";
import { buildMetricCards, buildMetricRangeBars, metricStatusKey } from "../assessment/metricCards";
import { comparisonTextKey, scoreTrend } from "../assessment/resultComparisons";
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";
import { assessmentFromHistoryEntry } from "../history/historyEntryBuilder";
import type { AnalysisHistoryEntry, HistoryExportCheck } from "../../records/history";
import { MusicalInspectorView } from "../musical/MusicalInspectorView";
import { ProblemMapView } from "../problem-map/ProblemMapView";
import { ComparisonCells, type CheckPairProps } from "../assessment/ComparisonCells";
import { Button, Disclosure } from "../../components/UiKit";
import { translate, translateUncheckedKey, type Language } from "../../i18n/translate";

export interface TrackCheckResultProps {
  result: AudioAnalysisResult;
  targetId: string;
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

const fixed = (language: Language, value: number | null, decimals: number, unit: Unit | null = null) =>
  formatQuantity(language, value, unit, { decimals, grouping: false });

export function TrackCheckResult(props: TrackCheckResultProps) {
  const language = useLanguage();
  const { result, targetId, selectedAudioInfo, currentEntry, previousEntry, showTechnicalDetailsByDefault } = props;
  const assessment = shownAssessment(result, targetId, selectedAudioInfo, currentEntry);
  const target = assessment.target;
  const [primary, ...further] = assessment.improvements;
  return (
    <div className="analysis-results ui-result-reveal" data-tour="check-result">
      <section className="assessment-panel" data-status={assessment.status}>
        <div className="assessment-overview">
          <ScoreRing score={assessment.score} />
          <div className="assessment-headline">
            <div className="assessment-chips">
              <span className="assessment-status">{assessmentText(language, assessment.statusKey)}</span>
              <span className="assessment-scope-chip" title={translate(language, "analyzer.assessmentScope")}>
                {translate(language, "analyzer.scopeShort")}
              </span>
            </div>
            <div className="assessment-title-row">
              <StatusIcon status={assessment.status} />
              <h3>{assessmentText(language, assessment.headlineKey)}</h3>
            </div>
            {/* The stylesheet cuts the summary after two lines; the whole sentence stays one hover away. */}
            <p title={assessmentText(language, assessment.summaryKey)}>{assessmentText(language, assessment.summaryKey)}</p>
          </div>
          {primary ? (
            <div className="primary-recommendation">
              <span className="primary-recommendation-label">{translate(language, "analyzer.doFirst")}</span>
              <RecommendationItem copyKey={primary} result={result} assessment={assessment} compact />
            </div>
          ) : (
            <div className="assessment-ready-note">
              <CircleCheck aria-hidden="true" size={18} />
              <div>
                <strong>{translate(language, "analyzer.finalListening")}</strong>
                <p>{translate(language, "analyzer.finalListeningHint")}</p>
              </div>
            </div>
          )}
        </div>
        <NextActions {...props} />
        <MetricMap result={result} assessment={assessment} />
        <Disclosure className="assessment-findings" title={translate(language, "analyzer.moreMeasuredFindings")}>
          <div className="assessment-columns" data-single={further.length === 0 ? "true" : "false"}>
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
                <div className="recommendation-list">
                  {further.map((key) => (
                    <RecommendationItem key={key} copyKey={key} result={result} assessment={assessment} />
                  ))}
                </div>
              </div>
            ) : null}
          </div>
        </Disclosure>
        <ScoreExplanation assessment={assessment} />
      </section>
      <Disclosure
        className="technical-details check-additional-results"
        title={translate(language, "analyzer.additionalResults")}
        meta={translate(language, "analyzer.additionalResultsHint")}
        open={showTechnicalDetailsByDefault || undefined}
      >
        <div className="check-additional-results-content">
          <MusicalInspectorView result={result} />
          <ProblemMapView result={result} />
          {selectedAudioInfo ? (
            <ExportCheckCard
              exportCheck={currentEntry?.exportCheck ?? buildExportCheck(selectedAudioInfo, target)}
            />
          ) : null}
          {currentEntry && previousEntry ? (
            <PreviousCheckComparison current={currentEntry} previous={previousEntry} />
          ) : null}
        </div>
      </Disclosure>
      <Disclosure
        className="technical-details"
        title={translate(language, "analyzer.technicalDetails")}
        meta={translate(language, "analyzer.advancedMode")}
        open={showTechnicalDetailsByDefault || undefined}
      >
        <TargetGuidanceList result={result} assessment={assessment} />
        <div className="metrics-grid">
          <Measurement label={translate(language, "analyzer.samplePeak")} value={fixed(language, result.samplePeakDbfs, 2, "dBFS")} />
          <Measurement label={translate(language, "analyzer.rms")} value={fixed(language, result.rmsDbfs, 2, "dBFS")} />
          <Measurement
            label={translate(language, "analyzer.integratedLufs")}
            value={fixed(language, result.integratedLufs, 2, "LUFS")}
            help={translate(language, "analyzer.help.lufs")}
          />
          <Measurement
            label={translate(language, "analyzer.truePeak")}
            value={fixed(language, result.truePeakDbtp, 2, "dBTP")}
            help={translate(language, "analyzer.help.truePeak")}
          />
          <Measurement
            label={translate(language, "analyzer.loudnessRange")}
            value={fixed(language, result.loudnessRangeLu, 2, "LU")}
            help={translate(language, "analyzer.help.lra")}
          />
          <Measurement
            label={translate(language, "analyzer.stereoCorrelation")}
            value={fixed(language, result.stereoCorrelation, 2)}
            help={translate(language, "analyzer.help.stereo")}
          />
          <Measurement label={translate(language, "audioMetadata.duration")} value={formatSeconds(language, result.durationSeconds)} />
          <Measurement
            label={translate(language, "audioMetadata.frames")}
            value={formatNumber(language, result.sampleFrames)}
          />
        </div>
      </Disclosure>
    </div>
  );
}

interface AssessedResultProps {
  result: AudioAnalysisResult;
  assessment: AnalysisAssessment;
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

export function ScoreRing({ score }: { score: number }) {
  const language = useLanguage();
  const text = formatNumber(language, score, { decimals: 1 });
  return (
    <div className="assessment-score" role="img" aria-label={translate(language, "analyzer.scoreAria", { score: text })}>
      <svg viewBox="0 0 120 120" width="120" height="120" aria-hidden="true">
        <circle className="assessment-score-track" cx="60" cy="60" r="52" pathLength={100} />
        <circle
          className="assessment-score-value"
          cx="60"
          cy="60"
          r="52"
          pathLength={100}
          strokeDasharray={`${scoreRingDash(score)} 100`}
        />
      </svg>
      <div className="assessment-score-copy" aria-hidden="true">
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
  compact?: boolean;
}

export function RecommendationItem({ copyKey, result, assessment, compact = false }: RecommendationItemProps) {
  const language = useLanguage();
  const title = assessmentText(language, copyKey);
  const actionKey = assessmentActionKey(copyKey);
  const detail = actionKey ? assessmentText(language, actionKey) : null;
  const note = buildGuidanceText(copyKey, result, assessment.target, language);
  if (compact) {
    return (
      <div className="recommendation recommendation-compact" aria-label={[title, detail, note].filter(Boolean).join(" ")}>
        <span className="recommendation-icon">
          <TriangleAlert aria-hidden="true" size={16} />
        </span>
        <div>
          <strong>{detail ?? title}</strong>
          {note ? <p className="recommendation-note">{note}</p> : null}
        </div>
      </div>
    );
  }
  return (
    <div className="recommendation">
      <div>
        <strong>{title}</strong>
        {detail ? <p className="recommendation-detail">{detail}</p> : null}
        {note ? <p className="recommendation-note">{note}</p> : null}
      </div>
    </div>
  );
}

function NextActions(props: TrackCheckResultProps) {
  const language = useLanguage();
  const { selectedAudioInfo, currentEntry, checkDisabled, exportRunning } = props;
  return (
    <section
      className="check-next-actions"
      data-tour="check-next"
      aria-label={translate(language, "analyzer.workflowAria")}
    >
      <div className="check-next-copy">
        <h4>{translate(language, "analyzer.nextActions")}</h4>
        <p>{translate(language, "analyzer.nextActionsHint")}</p>
      </div>
      <div className="check-next-buttons">
        <Button
          variant="primary"
          className="check-next-primary"
          disabled={!selectedAudioInfo}
          onClick={props.onOpenInReference}
        >
          {translate(language, "analyzer.openInReference")}
          <ArrowRight aria-hidden="true" size={16} />
        </Button>
      </div>
      <Disclosure className="check-more-actions" title={translate(language, "analyzer.moreActions")}>
        <div className="check-more-actions-list">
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

function MetricMap({ result, assessment }: AssessedResultProps) {
  const language = useLanguage();
  const bars = buildMetricRangeBars(result, assessment.target, language);
  return (
    <section className="check-metric-map">
      <div className="check-metric-map-heading">
        <h4>{translate(language, "analyzer.metricMapTitle")}</h4>
        <span className="visually-hidden">{translate(language, "analyzer.metricMapHint")}</span>
        <div className="check-metric-map-legend" aria-hidden="true">
          <span data-legend="track">{translate(language, "analyzer.metricMapTrack")}</span>
          <span data-legend="target">{translate(language, "analyzer.metricMapTarget")}</span>
        </div>
      </div>
      <div className="check-metric-map-grid">
        {bars.map((bar) => (
          <div key={bar.id} className="check-metric" data-status={bar.status}>
            <div className="check-metric-heading">
              <span className="metric-label" title={bar.help}>
                {bar.label}
              </span>
              <strong className="check-metric-status">{translate(language, metricStatusKey(bar.status))}</strong>
            </div>
            <div className="check-metric-rail" aria-hidden="true">
              <span
                className="check-metric-target"
                style={{
                  left: `${bar.targetStartPercent}%`,
                  width: `${Math.max(0, bar.targetEndPercent - bar.targetStartPercent)}%`,
                }}
              />
              {bar.markerPercent !== null ? (
                <span className="check-metric-marker" style={{ left: `${bar.markerPercent}%` }} />
              ) : null}
            </div>
            <div className="check-metric-values">
              <b>{bar.current}</b>
              <span>{bar.target}</span>
            </div>
          </div>
        ))}
      </div>
    </section>
  );
}

function ScoreExplanation({ assessment }: { assessment: AnalysisAssessment }) {
  const language = useLanguage();
  const deductions = assessment.triggeredRules.filter((rule) => rule.scoreImpact < 0);
  const passed = assessment.triggeredRules.filter((rule) => rule.severity === "positive");
  return (
    <Disclosure className="score-explanation" title={translate(language, "analyzer.scoreExplanation")}>
      <p className="score-explanation-hint">{translate(language, "analyzer.scoreExplanationHint")}</p>
      <div className="score-explanation-grid">
        <section>
          <h5>{translate(language, "analyzer.scoreDeductions")}</h5>
          {deductions.length > 0 ? (
            <ul>
              {deductions.map((rule) => {
                const action = assessmentActionKey(rule.messageKey);
                return (
                  <li key={rule.id}>
                    <strong>{assessmentText(language, rule.messageKey)}</strong>
                    {action ? <span>{assessmentText(language, action)}</span> : null}
                    <em>{translate(language, "analyzer.scoreImpact", { impact: formatNumber(language, rule.scoreImpact, { decimals: 1 }) })}</em>
                  </li>
                );
              })}
            </ul>
          ) : (
            <p>{translate(language, "analyzer.scoreNoDeductions")}</p>
          )}
        </section>
        <section>
          <h5>{translate(language, "analyzer.scorePositiveFactors")}</h5>
          <ul>
            {passed.map((rule) => (
              <li key={rule.id}>
                <strong>{assessmentText(language, rule.messageKey)}</strong>
                <em>{translate(language, "analyzer.scoreNoImpact")}</em>
              </li>
            ))}
          </ul>
        </section>
      </div>
      <section className="score-explanation-limitations">
        <h5>{translate(language, "analyzer.scoreLimitations")}</h5>
        <p>{translate(language, "analyzer.assessmentScope")}</p>
      </section>
    </Disclosure>
  );
}

export function ExportCheckCard({ exportCheck }: { exportCheck: HistoryExportCheck }) {
  const language = useLanguage();
  return (
    <section className="export-checker" data-status={exportCheck.status}>
      <div className="export-checker-heading">
        <div>
          <h4>{translate(language, "exportChecker.title")}</h4>
          <p className="export-checker-hint">{translate(language, "exportChecker.hint")}</p>
        </div>
        <strong className="export-checker-status">
          {translateUncheckedKey(language, `exportChecker.status.${exportCheck.status}`)}
        </strong>
      </div>
      <Disclosure
        title={translate(language, "exportChecker.details")}
        meta={translate(language, "exportChecker.summary", {
          passed: exportCheck.passedCount,
          warnings: exportCheck.warningCount,
        })}
      >
        <ul className="export-checker-findings">
          {exportCheck.findings.map((finding) => (
            <li key={finding.id} data-severity={finding.severity}>
              {translateUncheckedKey(language, finding.messageKey, localizedReplacements(language, finding.replacements))}
            </li>
          ))}
        </ul>
      </Disclosure>
    </section>
  );
}

function PreviousCheckComparison({ current, previous }: CheckPairProps) {
  const language = useLanguage();
  const trend = scoreTrend(current, previous);
  return (
    <section className="analysis-comparison" data-trend={trend}>
      <div className="analysis-comparison-heading">
        <div>
          <h4>{translate(language, "analyzer.comparisonTitle")}</h4>
          <p className="analysis-comparison-hint">{translate(language, "analyzer.comparisonHint")}</p>
        </div>
        <p className="analysis-comparison-sentence">{translate(language, comparisonTextKey(trend))}</p>
      </div>
      <ComparisonCells
        current={current}
        previous={previous}
        className="analysis-comparison-grid"
        cellClassName="analysis-comparison-cell"
      />
    </section>
  );
}

function TargetGuidanceList({ result, assessment }: AssessedResultProps) {
  const language = useLanguage();
  return (
    <section className="target-guidance">
      <div className="target-guidance-heading">
        <h4>{translate(language, "analyzer.targetGuidance")}</h4>
        <p>{translate(language, "analyzer.targetGuidanceHint")}</p>
      </div>
      <div className="target-guidance-rows">
        {buildMetricCards(result, assessment.target, language).map((card) => (
          <div key={card.id} className="target-guidance-row" data-status={card.status}>
            <span className="metric-label" title={card.help}>
              {card.label}
            </span>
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
      <span className={help ? "metric-label" : undefined}>{label}</span>
      <strong>{value}</strong>
    </div>
  );
}
