// The self-contained HTML analysis report: its own style sheet, no script, nothing loaded from
// outside. Every text is translated first and escaped as a whole, so no value can add markup.
import { formatBitDepth, formatQuantity, formatNumber, formatSampleRateHz, formatSeconds, unitSuffix } from "../../i18n/format";
import { buildAnalysisAssessment } from "../assessment/analysisAssessment";
import { assessmentActionKey, assessmentText } from "../assessment/assessmentCopy";
import { getDeliveryTarget } from "../assessment/deliveryTargets";
import { buildGuidanceText } from "../assessment/guidance";
import { buildMetricCards } from "../assessment/metricCards";
import { compareVersions, scoreTrend } from "../assessment/resultComparisons";
import { assessmentFromHistoryEntry, historyEntryFileInfo, LEGACY_SCORING_VERSION } from "../history/historyEntryBuilder";
import type { AnalysisHistoryEntry } from "../../records/history";
import {
  formattingLocale,
  translate,
  translateUncheckedKey,
  type CatalogKey,
  type TranslationValues,
} from "../../i18n/translate";
import { localizedPlainText, localizedReplacements } from "../../i18n/plainText";
import { escapeHtml } from "./htmlEscape";
import { formatFileSize, formatGroupedNumber, formatReportDate } from "./reportFormat";

export interface HtmlReportOptions {
  includeLocalPath?: boolean;
}

const STYLE = `:root{color-scheme:light;font-family:-apple-system,BlinkMacSystemFont,"Segoe UI",sans-serif;color:#191c1a;background:#f5f6f3}
*{box-sizing:border-box}
body{margin:0;padding:40px 24px}
main{width:min(880px,100%);margin:0 auto}
header{padding-bottom:24px;border-bottom:2px solid #27342e}
h1{margin:8px 0;font-size:30px;letter-spacing:0}
h2{margin:30px 0 12px;font-size:19px;letter-spacing:0}
p{line-height:1.5}
.brand,.muted,small{color:#5e6862}
.section-heading{display:flex;align-items:end;justify-content:space-between;gap:20px}
.section-heading h2{margin-bottom:0}
.section-heading strong{max-width:55%;text-align:right;line-height:1.4}
.score{display:grid;grid-template-columns:150px 1fr;gap:24px;align-items:center;margin-top:24px;padding:20px 0;border-bottom:1px solid #cfd5d1}
.score strong{font-size:54px;line-height:1}
.score h2{margin:4px 0}
.notice{padding:12px 14px;border-left:4px solid #9a6a21;background:#f4eee2;line-height:1.5;break-inside:avoid}
.grid{display:grid;grid-template-columns:repeat(2,minmax(0,1fr));border-top:1px solid #cfd5d1}
.row{display:grid;grid-template-columns:1fr auto;gap:16px;padding:12px 0;border-bottom:1px solid #cfd5d1}
.grid .row:nth-child(odd){padding-right:18px}
.grid .row:nth-child(even){padding-left:18px;border-left:1px solid #cfd5d1}
.row span{color:#5e6862}
.status-ok{color:#276344}
.status-attention{color:#9a4d20}
ul{display:grid;gap:14px;padding-left:22px}
li span,li em{display:block;margin-top:4px;color:#4f5b54;font-style:normal;line-height:1.45}
li em{color:#814919}
.path{display:grid;gap:5px;margin-top:14px;padding-top:14px;border-top:1px solid #cfd5d1;font-size:12px}
.path span{overflow-wrap:anywhere;color:#5e6862}
footer{margin-top:34px;padding-top:18px;border-top:1px solid #cfd5d1;color:#5e6862;font-size:12px}
@page{margin:16mm}
@media print{body{padding:0;background:white}main{width:100%}h2{break-after:avoid}.row,li{break-inside:avoid}}
@media (max-width:640px){.grid,.score{grid-template-columns:1fr}.grid .row:nth-child(odd),.grid .row:nth-child(even){padding:12px 0;border-left:0}.section-heading{display:grid}.section-heading strong{max-width:none;text-align:left}}`;

/**
 * Renders one stored check in the language. Pure: the only time used is the entry's own.
 * Previous, when given, is the previous check of the same file and target.
 */
export function renderAnalysisHtmlReport(
  entry: AnalysisHistoryEntry,
  language: string,
  previous: AnalysisHistoryEntry | null = null,
  options: HtmlReportOptions = {},
): string {
  const includePath = options.includeLocalPath ?? false;
  const locale = formattingLocale(language);
  const t = (key: CatalogKey, values?: TranslationValues) => escapeHtml(translate(language, key, values));
  const a = (key: string) => escapeHtml(assessmentText(language, key));
  const text = (value: string) => escapeHtml(value);
  const na = t("report.unavailable");
  // The language's digits on every number, as the same values read in the app.
  const fixed = (value: number, decimals: number) => formatNumber(language, value, { decimals, grouping: false });

  const target = getDeliveryTarget(entry.targetId);
  const fileInfo = historyEntryFileInfo(entry);
  const fresh = buildAnalysisAssessment({ analysis: entry.analysis, audioInfo: fileInfo, targetId: target.id });
  const assessment = assessmentFromHistoryEntry(entry, fresh) ?? fresh;
  const legacy = entry.scoringVersion === LEGACY_SCORING_VERSION || entry.triggeredRules.length === 0;
  const analysis = entry.analysis;
  const row = (label: string, value: string) => `<div class="row"><span>${label}</span><strong>${value}</strong></div>`;
  const optional = (value: number | null, suffix: string) => (value === null ? na : text(`${fixed(value, 2)}${suffix}`));

  const parts: string[] = [];
  parts.push(`<!DOCTYPE html><html lang="${text(language)}"><head><meta charset="utf-8">`);
  parts.push(`<meta name="viewport" content="width=device-width, initial-scale=1">`);
  parts.push(`<title>${text(entry.fileName)} — Quenbar</title><style>${STYLE}</style></head><body><main>`);

  const headerLine = [formatReportDate(entry.createdAtMs, locale), assessmentText(language, target.labelKey), entry.format.toUpperCase()]
    .map(text)
    .join(" · ");
  parts.push(`<header><div class="brand">Quenbar · ${t("report.localReport")}</div><h1>${text(entry.fileName)}</h1>`);
  parts.push(`<div class="muted">${headerLine}</div>`);
  if (includePath) {
    parts.push(`<div class="path"><strong>${t("report.sourcePath")}</strong><span>${text(entry.path)}</span></div>`);
  }
  parts.push(`</header>`);

  parts.push(`<section><h2>${t("report.result")}</h2><div class="score"><strong>${fixed(entry.score, 1)}<small>/10</small></strong>`);
  parts.push(`<div><span>${a(assessment.statusKey)}</span><h2>${a(assessment.headlineKey)}</h2><p>${a(assessment.summaryKey)}</p></div></div></section>`);

  parts.push(`<section><h2>${t("report.reason")}</h2><p>${t("report.savedScoreReason")}</p>`);
  if (legacy) {
    parts.push(`<p class="notice">${t("report.legacyWarning")}</p>`);
  }
  const deductions = entry.triggeredRules.filter((rule) => rule.scoreImpact < 0);
  if (deductions.length > 0) {
    const items = deductions.map(
      (rule) =>
        `<li><strong>${a(rule.messageKey)}</strong><span>${t("analyzer.scoreImpact", { impact: fixed(rule.scoreImpact, 1) })}</span></li>`,
    );
    parts.push(`<ul>${items.join("")}</ul>`);
  } else {
    parts.push(`<p>${t("report.noSavedRules")}</p>`);
  }
  parts.push(`</section>`);

  parts.push(`<section><h2>${t("report.positives")}</h2>`);
  parts.push(
    assessment.positives.length > 0
      ? `<ul>${assessment.positives.map((key) => `<li>${a(key)}</li>`).join("")}</ul>`
      : `<p>${t("analyzer.noStrongSignals")}</p>`,
  );
  parts.push(`</section><section><h2>${t("report.actions")}</h2>`);
  if (assessment.improvements.length > 0) {
    const items = assessment.improvements.map((key) => {
      const action = assessmentActionKey(key);
      const guidance = buildGuidanceText(key, analysis, target, language);
      return `<li><strong>${a(key)}</strong>${action ? `<span>${a(action)}</span>` : ""}${guidance ? `<em>${text(guidance)}</em>` : ""}</li>`;
    });
    parts.push(`<ul>${items.join("")}</ul>`);
  } else {
    parts.push(`<p>${t("analyzer.noKeyImprovements")}</p>`);
  }
  parts.push(`</section>`);

  const cards = buildMetricCards(analysis, target, language).map(
    (card) =>
      `<div class="row"><span>${text(card.label)}<br><small>${text(card.target)}</small></span><strong class="status-${card.status}">${text(card.current)}</strong></div>`,
  );
  parts.push(`<section><h2>${t("analyzer.targetGuidance")}</h2><div class="grid">${cards.join("")}</div></section>`);

  const exportCheck = entry.exportCheck;
  if (exportCheck) {
    const pass = exportCheck.status === "pass";
    const findings = exportCheck.findings.map(
      (finding) => `<li>${text(translateUncheckedKey(language, finding.messageKey, localizedReplacements(language, finding.replacements)))}</li>`,
    );
    parts.push(
      `<section><div class="section-heading"><h2>${t("exportChecker.title")}</h2><strong class="${pass ? "status-ok" : "status-attention"}">${t(pass ? "exportChecker.status.pass" : "exportChecker.status.attention")}</strong></div>`,
    );
    parts.push(
      `<p class="muted">${t("exportChecker.summary", { passed: fixed(exportCheck.passedCount, 0), warnings: fixed(exportCheck.warningCount, 0) })}</p><ul>${findings.join("")}</ul></section>`,
    );
  } else {
    parts.push(`<section><h2>${t("exportChecker.title")}</h2><p>${t("report.noExportSnapshot")}</p></section>`);
  }

  if (previous) {
    const rows = compareVersions(entry, previous).map((delta) =>
      row(
        t(`analyzer.comparisonMetric.${delta.id}`),
        text(`${fixed(delta.previous, delta.decimals)} → ${fixed(delta.current, delta.decimals)}${unitSuffix(language, delta.unit)}`),
      ),
    );
    parts.push(
      `<section><h2>${t("analyzer.comparisonTitle")}</h2><p>${t(`analyzer.comparison.${scoreTrend(entry, previous)}`)}</p><div class="grid">${rows.join("")}</div></section>`,
    );
  }

  const technical = [
    row(t("analyzer.samplePeak"), text(formatQuantity(language, analysis.samplePeakDbfs, "dBFS", { decimals: 2, grouping: false }))),
    row(t("analyzer.rms"), text(formatQuantity(language, analysis.rmsDbfs, "dBFS", { decimals: 2, grouping: false }))),
    row(t("analyzer.integratedLufs"), optional(analysis.integratedLufs, " LUFS")),
    row(t("analyzer.truePeak"), text(formatQuantity(language, analysis.truePeakDbtp, "dBTP", { decimals: 2, grouping: false }))),
    row(t("analyzer.loudnessRange"), optional(analysis.loudnessRangeLu, " LU")),
    row(t("analyzer.stereoCorrelation"), optional(analysis.stereoCorrelation, "")),
    row(t("audioMetadata.sampleRate"), text(formatSampleRateHz(language, analysis.sampleRate))),
    row(t("audioMetadata.channels"), text(fixed(analysis.channels, 0))),
    row(t("audioMetadata.duration"), text(formatSeconds(language, analysis.durationSeconds))),
    row(t("audioMetadata.frames"), text(formatGroupedNumber(analysis.sampleFrames, locale))),
  ];
  parts.push(`<section><h2>${t("analyzer.technicalDetails")}</h2><div class="grid">${technical.join("")}</div></section>`);

  const fileRows = [
    row(t("audioMetadata.format"), text(fileInfo.formatLabel || entry.format.toUpperCase())),
    row(t("audioMetadata.codec"), fileInfo.codec ? text(localizedPlainText(language, fileInfo.codec)) : na),
    row(t("audioMetadata.bitDepth"), fileInfo.bitDepth === null ? na : text(formatBitDepth(language, fileInfo.bitDepth))),
    row(t("audioMetadata.fileSize"), text(formatFileSize(fileInfo.fileSizeBytes, locale, language))),
  ];
  parts.push(`<section><h2>${t("report.fileDetails")}</h2><div class="grid">${fileRows.join("")}</div></section>`);

  parts.push(`<section><h2>${t("report.limitations")}</h2><ul><li>${t("analyzer.assessmentScope")}</li>`);
  parts.push(`<li><strong>${t("report.targetLimitations")}</strong><span>${a(target.limitationsKey)}</span></li>`);
  if (!includePath) {
    parts.push(`<li>${t("report.pathExcluded")}</li>`);
  }
  parts.push(`</ul></section>`);
  parts.push(
    `<footer>${t("report.privateNote")}<br>Quenbar ${text(entry.appVersion)} · ${text(entry.scoringVersion)}</footer></main></body></html>\n`,
  );
  return parts.join("");
}
