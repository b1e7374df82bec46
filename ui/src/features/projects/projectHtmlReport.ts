// The project progress report as one self-contained HTML page.
import { formatNumber, unitSuffix } from "../../i18n/format";
import { supportedLanguage } from "../../i18n/locale";
import { translate, type CatalogKey, type TranslationValues } from "../../i18n/translate";
import { comparisonMetricKey } from "../assessment/resultComparisons";
import { escapeHtml } from "../reports/htmlEscape";
import { projectTargetLabel } from "./projectFormat";
import { projectChange, reportDateTime } from "./projectReportContent";
import type { TrackProject } from "../../records/projects";

const STYLE = `:root{color-scheme:light;font-family:-apple-system,BlinkMacSystemFont,"Segoe UI",sans-serif;color:#191c1a;background:#f5f6f3}
*{box-sizing:border-box}
body{margin:0;padding:40px 24px}
main{width:min(960px,100%);margin:0 auto}
header{padding-bottom:22px;border-bottom:2px solid #27342e}
h1{margin:8px 0;font-size:32px;letter-spacing:0}
h2{margin:30px 0 12px;font-size:19px;letter-spacing:0}
p{line-height:1.5}
.brand,.muted,small{color:#5e6862}
table{width:100%;border-collapse:collapse}
th,td{padding:11px 8px;border-bottom:1px solid #cfd5d1;text-align:left;vertical-align:top}
th{color:#5e6862;font-size:11px;text-transform:uppercase}
th.units{text-transform:none}
td.levels{white-space:nowrap}
td strong,td span{display:block}
.comparison{display:grid;grid-template-columns:repeat(5,1fr);border-top:1px solid #cfd5d1;border-bottom:1px solid #cfd5d1}
.comparison div{padding:12px;border-right:1px solid #cfd5d1}
.comparison div:last-child{border-right:none}
.comparison strong,.comparison span{display:block}
.comparison span{margin-bottom:6px;color:#5e6862;font-size:11px}
footer{margin-top:34px;padding-top:18px;border-top:1px solid #cfd5d1;color:#5e6862;font-size:12px}
@media print{body{padding:0;background:#fff}main{width:100%}}
@media (max-width:700px){.comparison{grid-template-columns:1fr}.comparison div{border-right:none;border-bottom:1px solid #cfd5d1}}`;

export function buildProjectHtmlReport(project: TrackProject, language: string): string {
  const t = (key: CatalogKey, values?: TranslationValues) => escapeHtml(translate(language, key, values));
  const e = escapeHtml;
  const lang = supportedLanguage(language);
  const reference = project.referencePath
    ? ` · ${t("projects.reference")}: ${e(project.referencePath)}`
    : "";
  const number = (value: number | null, decimals: number) => formatNumber(language, value, { decimals, grouping: false });
  const rows = project.versions
    .map((version) => {
      const entry = version.historyEntry;
      const notes = version.notes !== "" ? `<p>${e(version.notes)}</p>` : "";
      return `<tr><td><strong>${e(version.label)}</strong><small>${e(reportDateTime(version.addedAtMs, language))}</small>${notes}</td><td>${e(entry.fileName)}</td><td>${e(projectTargetLabel(language, entry.targetId))}</td><td>${number(entry.score, 1)}/10</td><td class="levels">${number(entry.analysis.integratedLufs, 1)} LUFS<br>${number(entry.analysis.truePeakDbtp, 2)} dBTP</td></tr>`;
    })
    .join("\n");
  const change = projectChange(project);
  const comparison =
    change && change.rows.length > 0
      ? `<h2>${t("projects.firstToLatest")}</h2>
<div class="comparison">${change.rows
          .map(
            (row) =>
              `<div><span>${t(comparisonMetricKey(row.id))}</span><strong>${number(row.previous, row.decimals)} → ${number(row.current, row.decimals)}${e(unitSuffix(language, row.unit))}</strong></div>`,
          )
          .join("")}</div>`
      : "";
  return `<!DOCTYPE html>
<html lang="${lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${e(project.name)} — Quenbar</title>
<style>${STYLE}</style>
</head>
<body>
<main>
<header><div class="brand">Quenbar · ${t("projects.reportTitle")}</div><h1>${e(project.name)}</h1><div class="muted">${t("projects.versionCount", { count: project.versions.length })}${reference}</div></header>
<h2>${t("projects.versions")}</h2>
<table>
<thead><tr><th>${t("projects.versionLabel")}</th><th>${t("projects.file")}</th><th>${t("analyzer.targetLabel")}</th><th>${t("analyzer.score")}</th><th class="units">LUFS / dBTP</th></tr></thead>
<tbody>
${rows}
</tbody>
</table>
${comparison}
<footer>${t("projects.reportPrivate")}</footer>
</main>
</body>
</html>
`;
}
