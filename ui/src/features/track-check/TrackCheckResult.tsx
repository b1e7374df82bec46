import { useLanguage, useT, useTranslator } from "../../i18n/LanguageContext";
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
import { translateUncheckedKey, type Language } from "../../i18n/translate";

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
  const t = useT();
  const assessmentT = useTranslator(assessmentText);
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
              <span className="assessment-status">{assessmentT(assessment.statusKey)}</span>
              <span className="assessment-scope-chip" title={t("analyzer.assessmentScope")}>
                {t("analyzer.scopeShort")}
              </span>
            </div>
            <div className="assessment-title-row">
              <StatusIcon status={assessment.status} />
              <h3>{assessmentT(assessment.headlineKey)}</h3>
            </div>
            {/* The stylesheet cuts the summary after two lines; the whole sentence stays one hover away. */}
            <p title={assessmentT(assessment.summaryKey)}>{assessmentT(assessment.summaryKey)}</p>
          </div>
          {primary ? (
            <div className="primary-recommendation">
              <span className="primary-recommendation-label">{t("analyzer.doFirst")}</span>
              <RecommendationItem copyKey={primary} result={result} assessment={assessment} compact />
            </div>
          ) : (
            <div className="assessment-ready-note">
              <CircleCheck aria-hidden="true" size={18} />
              <div>
                <strong>{t("analyzer.finalListening")}</strong>
                <p>{t("analyzer.finalListeningHint")}</p>
              </div>
            </div>
          )}
        </div>
        <NextActions {...props} />
        <MetricMap result={result} assessment={assessment} />
        <Disclosure className="assessment-findings" title={t("analyzer.moreMeasuredFindings")}>
          <div className="assessment-columns" data-single={further.length === 0 ? "true" : "false"}>
            <div>
              <h4>{t("analyzer.whatGood")}</h4>
              {assessment.positives.length > 0 ? (
                <ul>
                  {assessment.positives.map((key) => (
                    <li key={key}>{assessmentT(key)}</li>
                  ))}
                </ul>
              ) : (
                <p>{t("analyzer.noStrongSignals")}</p>
              )}
            </div>
            {further.length > 0 ? (
              <div>
                <h4>{t("analyzer.otherImprovements")}</h4>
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
        title={t("analyzer.additionalResults")}
        meta={t("analyzer.additionalResultsHint")}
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
        title={t("analyzer.technicalDetails")}
        meta={t("analyzer.advancedMode")}
        open={showTechnicalDetailsByDefault || undefined}
      >
        <TargetGuidanceList result={result} assessment={assessment} />
        <div className="metrics-grid">
          <Measurement label={t("analyzer.samplePeak")} value={fixed(language, result.samplePeakDbfs, 2, "dBFS")} />
          <Measurement label={t("analyzer.rms")} value={fixed(language, result.rmsDbfs, 2, "dBFS")} />
          <Measurement
            label={t("analyzer.integratedLufs")}
            value={fixed(language, result.integratedLufs, 2, "LUFS")}
            help={t("analyzer.help.lufs")}
          />
          <Measurement
            label={t("analyzer.truePeak")}
            value={fixed(language, result.truePeakDbtp, 2, "dBTP")}
            help={t("analyzer.help.truePeak")}
          />
          <Measurement
            label={t("analyzer.loudnessRange")}
            value={fixed(language, result.loudnessRangeLu, 2, "LU")}
            help={t("analyzer.help.lra")}
          />
          <Measurement
            label={t("analyzer.stereoCorrelation")}
            value={fixed(language, result.stereoCorrelation, 2)}
            help={t("analyzer.help.stereo")}
          />
          <Measurement label={t("audioMetadata.duration")} value={formatSeconds(language, result.durationSeconds)} />
          <Measurement
            label={t("audioMetadata.frames")}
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
  const t = useT();
  const text = formatNumber(language, score, { decimals: 1 });
  return (
    <div className="assessment-score" role="img" aria-label={t("analyzer.scoreAria", { score: text })}>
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
        <small>{t("analyzer.score")}</small>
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
  const assessmentT = useTranslator(assessmentText);
  const title = assessmentT(copyKey);
  const actionKey = assessmentActionKey(copyKey);
  const detail = actionKey ? assessmentT(actionKey) : null;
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
  const t = useT();
  const { selectedAudioInfo, currentEntry, checkDisabled, exportRunning } = props;
  return (
    <section
      className="check-next-actions"
      data-tour="check-next"
      aria-label={t("analyzer.workflowAria")}
    >
      <div className="check-next-copy">
        <h4>{t("analyzer.nextActions")}</h4>
        <p>{t("analyzer.nextActionsHint")}</p>
      </div>
      <div className="check-next-buttons">
        <Button
          variant="primary"
          className="check-next-primary"
          disabled={!selectedAudioInfo}
          onClick={props.onOpenInReference}
        >
          {t("analyzer.openInReference")}
          <ArrowRight aria-hidden="true" size={16} />
        </Button>
      </div>
      <Disclosure className="check-more-actions" title={t("analyzer.moreActions")}>
        <div className="check-more-actions-list">
          <Button variant="secondary" disabled={checkDisabled} onClick={props.onCheckAgain}>
            <RefreshCw aria-hidden="true" size={16} />
            {t("analyzer.checkAgain")}
          </Button>
          {currentEntry ? (
            <>
              <Button variant="secondary" onClick={() => props.onAddToProject(currentEntry)}>
                <FolderPlus aria-hidden="true" size={16} />
                {t("projects.addToProject")}
              </Button>
              <Button variant="secondary" disabled={exportRunning} onClick={() => props.onExportReport(currentEntry)}>
                <Download aria-hidden="true" size={16} />
                {t(exportRunning ? "analyzer.exportingReport" : "analyzer.exportReport")}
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
  const t = useT();
  const bars = buildMetricRangeBars(result, assessment.target, language);
  return (
    <section className="check-metric-map">
      <div className="check-metric-map-heading">
        <h4>{t("analyzer.metricMapTitle")}</h4>
        <span className="visually-hidden">{t("analyzer.metricMapHint")}</span>
        <div className="check-metric-map-legend" aria-hidden="true">
          <span data-legend="track">{t("analyzer.metricMapTrack")}</span>
          <span data-legend="target">{t("analyzer.metricMapTarget")}</span>
        </div>
      </div>
      <div className="check-metric-map-grid">
        {bars.map((bar) => (
          <div key={bar.id} className="check-metric" data-status={bar.status}>
            <div className="check-metric-heading">
              <span className="metric-label" title={bar.help}>
                {bar.label}
              </span>
              <strong className="check-metric-status">{t(metricStatusKey(bar.status))}</strong>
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
  const t = useT();
  const assessmentT = useTranslator(assessmentText);
  const deductions = assessment.triggeredRules.filter((rule) => rule.scoreImpact < 0);
  const passed = assessment.triggeredRules.filter((rule) => rule.severity === "positive");
  return (
    <Disclosure className="score-explanation" title={t("analyzer.scoreExplanation")}>
      <p className="score-explanation-hint">{t("analyzer.scoreExplanationHint")}</p>
      <div className="score-explanation-grid">
        <section>
          <h5>{t("analyzer.scoreDeductions")}</h5>
          {deductions.length > 0 ? (
            <ul>
              {deductions.map((rule) => {
                const action = assessmentActionKey(rule.messageKey);
                return (
                  <li key={rule.id}>
                    <strong>{assessmentT(rule.messageKey)}</strong>
                    {action ? <span>{assessmentT(action)}</span> : null}
                    <em>{t("analyzer.scoreImpact", { impact: formatNumber(language, rule.scoreImpact, { decimals: 1 }) })}</em>
                  </li>
                );
              })}
            </ul>
          ) : (
            <p>{t("analyzer.scoreNoDeductions")}</p>
          )}
        </section>
        <section>
          <h5>{t("analyzer.scorePositiveFactors")}</h5>
          <ul>
            {passed.map((rule) => (
              <li key={rule.id}>
                <strong>{assessmentT(rule.messageKey)}</strong>
                <em>{t("analyzer.scoreNoImpact")}</em>
              </li>
            ))}
          </ul>
        </section>
      </div>
      <section className="score-explanation-limitations">
        <h5>{t("analyzer.scoreLimitations")}</h5>
        <p>{t("analyzer.assessmentScope")}</p>
      </section>
    </Disclosure>
  );
}

export function ExportCheckCard({ exportCheck }: { exportCheck: HistoryExportCheck }) {
  const language = useLanguage();
  const t = useT();
  const tKey = useTranslator(translateUncheckedKey);
  return (
    <section className="export-checker" data-status={exportCheck.status}>
      <div className="export-checker-heading">
        <div>
          <h4>{t("exportChecker.title")}</h4>
          <p className="export-checker-hint">{t("exportChecker.hint")}</p>
        </div>
        <strong className="export-checker-status">
          {tKey(`exportChecker.status.${exportCheck.status}`)}
        </strong>
      </div>
      <Disclosure
        title={t("exportChecker.details")}
        meta={t("exportChecker.summary", {
          passed: exportCheck.passedCount,
          warnings: exportCheck.warningCount,
        })}
      >
        <ul className="export-checker-findings">
          {exportCheck.findings.map((finding) => (
            <li key={finding.id} data-severity={finding.severity}>
              {tKey(finding.messageKey, localizedReplacements(language, finding.replacements))}
            </li>
          ))}
        </ul>
      </Disclosure>
    </section>
  );
}

function PreviousCheckComparison({ current, previous }: CheckPairProps) {
  const t = useT();
  const trend = scoreTrend(current, previous);
  return (
    <section className="analysis-comparison" data-trend={trend}>
      <div className="analysis-comparison-heading">
        <div>
          <h4>{t("analyzer.comparisonTitle")}</h4>
          <p className="analysis-comparison-hint">{t("analyzer.comparisonHint")}</p>
        </div>
        <p className="analysis-comparison-sentence">{t(comparisonTextKey(trend))}</p>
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
  const t = useT();
  return (
    <section className="target-guidance">
      <div className="target-guidance-heading">
        <h4>{t("analyzer.targetGuidance")}</h4>
        <p>{t("analyzer.targetGuidanceHint")}</p>
      </div>
      <div className="target-guidance-rows">
        {buildMetricCards(result, assessment.target, language).map((card) => (
          <div key={card.id} className="target-guidance-row" data-status={card.status}>
            <span className="metric-label" title={card.help}>
              {card.label}
            </span>
            <span>
              <small>{t("analyzer.targetCurrent")}</small> <b>{card.current}</b>
            </span>
            <span>
              <small>{t("analyzer.targetDesired")}</small> <b>{card.target}</b>
            </span>
            <strong>{t(metricStatusKey(card.status))}</strong>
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
