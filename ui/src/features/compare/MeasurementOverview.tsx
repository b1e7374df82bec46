import type { CSSProperties } from "react";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { buildMeasurementPositions, type MasterMeasurementSummary } from "../assessment/resultComparisons";
import { formatComparisonValue } from "./compareFormat";

/** A's and B's values on one fixed scale per measurement; the markers name no winner. */
export function MeasurementOverview({
  a,
  b,
}: {
  a: MasterMeasurementSummary;
  b: MasterMeasurementSummary;
}) {
  const language = useLanguage();
  const t = useT();
  const rows = buildMeasurementPositions(a, b);
  return (
    <section className="compare-overview" aria-labelledby="compare-overview-title">
      <header>
        <h3 id="compare-overview-title">{t("reference.visualOverview")}</h3>
        <p>{t("reference.visualOverviewHint")}</p>
      </header>
      <div className="compare-overview-grid">
        {rows.map((row) => (
          <div key={row.id} className="compare-overview-row" data-metric={row.id}>
            <span className="compare-overview-label">{t(`reference.comparisonMetric.${row.id}`)}</span>
            <dl className="compare-overview-values">
              <div data-side="a">
                <dt>A</dt>
                <dd>{formatComparisonValue(language, row.a, row.decimals, row.unit)}</dd>
              </div>
              <div data-side="b">
                <dt>B</dt>
                <dd>{formatComparisonValue(language, row.b, row.decimals, row.unit)}</dd>
              </div>
            </dl>
            <span className="compare-overview-rail" aria-hidden="true">
              {row.aPercent !== null ? (
                <span
                  className="compare-overview-marker"
                  data-side="a"
                  style={{ "--marker-position": `${row.aPercent}%` } as CSSProperties}
                />
              ) : null}
              {row.bPercent !== null ? (
                <span
                  className="compare-overview-marker"
                  data-side="b"
                  style={{ "--marker-position": `${row.bPercent}%` } as CSSProperties}
                />
              ) : null}
            </span>
          </div>
        ))}
      </div>
    </section>
  );
}
