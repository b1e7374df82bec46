import { useLanguage, useT } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import { getDeliveryTarget } from "../assessment/deliveryTargets";
import {
  buildMasterComparisonRows,
  buildMasterConclusions,
  type ConclusionWinner,
  type MasterMeasurementSummary,
} from "../assessment/resultComparisons";
import { TargetPicker } from "../assessment/TargetPicker";
import { formatComparisonValue } from "./compareFormat";

const WINNER_KEYS: Readonly<Record<ConclusionWinner, CatalogKey>> = {
  a: "reference.masterA",
  b: "reference.masterB",
  same: "reference.conclusion.same",
  unavailable: "reference.conclusion.unavailable",
};

/** Two masters' measured properties side by side, with four conclusions against a delivery target. */
export function MasterComparison({
  a,
  b,
  targetId,
  onTargetChange,
}: {
  a: MasterMeasurementSummary;
  b: MasterMeasurementSummary;
  targetId: string;
  onTargetChange: (id: string) => void;
}) {
  const language = useLanguage();
  const t = useT();
  const profile = getDeliveryTarget(targetId);
  const rows = buildMasterComparisonRows(a, b);
  const conclusions = buildMasterConclusions(a, b, profile);
  return (
    <section className="compare-masters" aria-labelledby="compare-masters-title">
      <header>
        <h4 id="compare-masters-title">{t("reference.masterComparison")}</h4>
        <p>{t("reference.masterComparisonHint")}</p>
      </header>
      <label className="compare-profile">
        <span>{t("reference.comparisonProfile")}</span>
        <select value={profile.id} onChange={(event) => onTargetChange(event.target.value)}>
          <TargetPicker />
        </select>
      </label>
      <table className="compare-master-table">
        <thead>
          <tr>
            <th scope="col">{t("reference.metric")}</th>
            <th scope="col">{t("reference.masterA")}</th>
            <th scope="col">{t("reference.masterB")}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.id} data-metric={row.id}>
              <th scope="row">{t(`reference.comparisonMetric.${row.id}`)}</th>
              <td>{formatComparisonValue(language, row.a, row.decimals, row.unit)}</td>
              <td>{formatComparisonValue(language, row.b, row.decimals, row.unit)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <ul className="compare-conclusions">
        {conclusions.map((conclusion) => (
          <li key={conclusion.id} data-conclusion={conclusion.id} data-winner={conclusion.winner}>
            <span>{t(`reference.conclusion.${conclusion.id}`)}</span>
            <strong>{t(WINNER_KEYS[conclusion.winner])}</strong>
          </li>
        ))}
      </ul>
    </section>
  );
}
