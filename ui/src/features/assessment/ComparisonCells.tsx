// The measurements of two checks of one file side by side, with the change of each.
import { useLanguage, useT } from "../../i18n/LanguageContext";
import { unitSuffix } from "../../i18n/format";
import { compareVersions, comparisonMetricKey, formatDelta, formatRowValue } from "./resultComparisons";
import type { AnalysisHistoryEntry } from "../../records/history";

/** A check and the one before it, of the same file. */
export interface CheckPairProps {
  current: AnalysisHistoryEntry;
  previous: AnalysisHistoryEntry;
}

interface ComparisonCellsProps extends CheckPairProps {
  className: string;
  cellClassName?: string;
}

/** Each compared measurement with both values and the change; the classes are the place's own. */
export function ComparisonCells({ current, previous, className, cellClassName }: ComparisonCellsProps) {
  const language = useLanguage();
  const t = useT();
  return (
    <div className={className}>
      {compareVersions(current, previous).map((row) => (
        <div key={row.id} className={cellClassName} data-metric={row.id}>
          <span>{t(comparisonMetricKey(row.id))}</span>
          <strong>{`${formatRowValue(row.previous, row.decimals, language)} → ${formatRowValue(row.current, row.decimals, language)}${unitSuffix(language, row.unit)}`}</strong>
          <small>{`${formatDelta(row.delta, row.decimals, language)}${unitSuffix(language, row.unit)}`}</small>
        </div>
      ))}
    </div>
  );
}
