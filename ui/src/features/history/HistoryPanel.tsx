import { useLanguage, useT, useTranslator } from "../../i18n/LanguageContext";
import { formatNumber, formatQuantity, type Unit } from "../../i18n/format";
import { useEffect, useState } from "react";
import { assessmentText } from "../assessment/assessmentCopy";
import { getDeliveryTarget } from "../assessment/deliveryTargets";
import { comparisonTextKey, scoreTrend } from "../assessment/resultComparisons";
import { ComparisonCells } from "../assessment/ComparisonCells";
import { Button, Disclosure, joinClassNames } from "../../components/UiKit";
import type { Language } from "../../i18n/translate";
import { useShell } from "../../platform/shellContext";
import { HistoryClient } from "./historyClient";
import { formatHistoryDate } from "./historyDate";
import { findPreviousHistoryEntry } from "./historyEntryBuilder";
import type { AnalysisHistoryEntry } from "../../records/history";

export interface HistoryPanelProps {
  history: AnalysisHistoryEntry[];
  message: string;
  exportingEntryId: string | null;
  isImportingReport: boolean;
  /** A single check runs: opening or repeating a stored check waits for it. */
  checkRunning: boolean;
  onClear: () => void;
  onImportJson: () => void;
  onOpen: (entry: AnalysisHistoryEntry) => void;
  onRepeat: (entry: AnalysisHistoryEntry) => void;
  onDelete: (entry: AnalysisHistoryEntry) => void;
  onExportHtml: (entry: AnalysisHistoryEntry, previous: AnalysisHistoryEntry | null, includeLocalPath: boolean) => void;
  onExportJson: (entry: AnalysisHistoryEntry, includeLocalPath: boolean) => void;
}

const measured = (language: Language, value: number | null, unit: Unit | null) =>
  formatQuantity(language, value, unit, { decimals: 2, grouping: false });

/** Whether each stored path still names a file; answers for an older list are dropped. */
function usePathAvailability(history: AnalysisHistoryEntry[]): ReadonlyMap<string, boolean> {
  const [availability, setAvailability] = useState<ReadonlyMap<string, boolean>>(new Map());
  const { desktop } = useShell();
  useEffect(() => {
    setAvailability(new Map());
    if (!desktop || history.length === 0) {
      return;
    }
    let current = true;
    HistoryClient.checkAnalysisHistoryPaths(history.map((entry) => entry.path)).then(
      (answers) => {
        if (current) {
          setAvailability(new Map(answers.map((answer) => [answer.path, answer.available])));
        }
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [history]);
  return availability;
}

/**
 * A picked id holds while it is listed; an empty or vanished one takes the default pair, the
 * newest check ("to") against the one before it ("from"), which moves on with every new check.
 */
export function comparisonChoice(history: readonly { id: string }[], from: string, to: string): [string, string] {
  const listed = (id: string) => id !== "" && history.some((entry) => entry.id === id);
  const nextFrom = listed(from) ? from : (history[1]?.id ?? history[0]?.id ?? "");
  const nextTo = listed(to) ? to : (history[0]?.id ?? "");
  return [nextFrom, nextTo];
}

export function HistoryPanel(props: HistoryPanelProps) {
  const language = useLanguage();
  const t = useT();
  const assessmentT = useTranslator(assessmentText);
  const { history, message, exportingEntryId, isImportingReport } = props;
  const availability = usePathAvailability(history);
  const busy = exportingEntryId !== null || isImportingReport;
  return (
    <Disclosure
      className="technical-details analysis-history"
      title={t("analyzer.historyTitle")}
      meta={t("analyzer.historyCount", { count: history.length })}
    >
      <div className="analysis-history-heading">
        <p>{t("analyzer.historyHint")}</p>
        <div className="analysis-history-tools">
          <Button className="secondary-button" variant="secondary" disabled={busy} onClick={props.onImportJson}>
            {t(isImportingReport ? "report.importingJson" : "report.importJson")}
          </Button>
          {history.length > 0 ? (
            <Button className="text-button" variant="ghost" onClick={props.onClear}>
              {t("analyzer.historyClear")}
            </Button>
          ) : null}
        </div>
      </div>
      {history.length >= 2 ? <HistoryComparison history={history} /> : null}
      {history.length === 0 ? (
        <p className="analysis-history-empty">{t("analyzer.historyEmpty")}</p>
      ) : (
        <div className="analysis-history-list">
          {history.map((entry) => {
            const missing = availability.get(entry.path) === false;
            const previous = findPreviousHistoryEntry(history, entry);
            return (
              <details key={entry.id} className="analysis-history-entry" data-missing={missing ? "true" : "false"}>
                <summary>
                  <span className="analysis-history-entry-file">
                    <strong>{entry.fileName}</strong>
                    <span>{`${formatHistoryDate(language, entry.createdAtMs)} · ${entry.format.toUpperCase()}`}</span>
                  </span>
                  <span className="analysis-history-entry-verdict">
                    <span>{assessmentT(getDeliveryTarget(entry.targetId).labelKey)}</span>
                    <b>{t("analyzer.historyScore", { score: formatNumber(language, entry.score, { decimals: 1 }) })}</b>
                  </span>
                </summary>
                {missing ? (
                  <p className="history-file-missing" role="alert">
                    {t("analyzer.historyFileMissing")}
                  </p>
                ) : null}
                <div className="analysis-history-metrics">
                  <span>
                    {t("analyzer.integratedLufs")}{" "}
                    <b>{measured(language, entry.analysis.integratedLufs, "LUFS")}</b>
                  </span>
                  <span>
                    {t("analyzer.truePeak")} <b>{measured(language, entry.analysis.truePeakDbtp, "dBTP")}</b>
                  </span>
                  <span>
                    {t("analyzer.loudnessRange")}{" "}
                    <b>{measured(language, entry.analysis.loudnessRangeLu, "LU")}</b>
                  </span>
                  <span>
                    {t("analyzer.stereoCorrelation")}{" "}
                    <b>{measured(language, entry.analysis.stereoCorrelation, null)}</b>
                  </span>
                </div>
                <div className="analysis-history-actions">
                  <Button variant="secondary" className="secondary-button" disabled={props.checkRunning} onClick={() => props.onOpen(entry)}>
                    {t("analyzer.historyOpen")}
                  </Button>
                  <Button
                    variant="secondary"
                    className="secondary-button"
                    disabled={missing || props.checkRunning}
                    onClick={() => props.onRepeat(entry)}
                  >
                    {t("analyzer.historyRepeat")}
                  </Button>
                  <HistoryExportMenu
                    entry={entry}
                    previous={previous}
                    disabled={busy}
                    exporting={exportingEntryId === entry.id}
                    onExportHtml={props.onExportHtml}
                    onExportJson={props.onExportJson}
                  />
                  <Button variant="ghost" className="text-button" onClick={() => props.onDelete(entry)}>
                    {t("analyzer.historyDelete")}
                  </Button>
                </div>
              </details>
            );
          })}
        </div>
      )}
      {message !== "" ? (
        <p className="analysis-history-message" role="status">
          {message}
        </p>
      ) : null}
    </Disclosure>
  );
}

interface HistoryExportMenuProps {
  entry: AnalysisHistoryEntry;
  previous: AnalysisHistoryEntry | null;
  disabled: boolean;
  exporting: boolean;
  onExportHtml: HistoryPanelProps["onExportHtml"];
  onExportJson: HistoryPanelProps["onExportJson"];
}

function HistoryExportMenu({ entry, previous, disabled, exporting, ...actions }: HistoryExportMenuProps) {
  const t = useT();
  const [includePath, setIncludePath] = useState(false);
  const [open, setOpen] = useState(false);
  return (
    <details
      className={joinClassNames("history-export-menu")}
      open={open && !disabled}
      onToggle={(event) => setOpen(event.currentTarget.open)}
    >
      <summary
        aria-disabled={disabled ? "true" : undefined}
        onClick={(event) => {
          if (disabled) {
            event.preventDefault();
          }
        }}
      >
        {t(exporting ? "analyzer.exportingReport" : "report.exportMenu")}
      </summary>
      <div className="history-export-menu-body">
        <label>
          <input type="checkbox" checked={includePath} onChange={(event) => setIncludePath(event.target.checked)} />
          {t("report.includeLocalPath")}
        </label>
        <small>{t("report.includeLocalPathHint")}</small>
        <div className="history-export-menu-actions">
          <Button variant="secondary" className="secondary-button" disabled={disabled} onClick={() => actions.onExportHtml(entry, previous, includePath)}>
            {t("report.exportHtml")}
          </Button>
          <Button variant="secondary" className="secondary-button" disabled={disabled} onClick={() => actions.onExportJson(entry, includePath)}>
            {t("report.exportJson")}
          </Button>
        </div>
      </div>
    </details>
  );
}

function entryLabel(entry: AnalysisHistoryEntry, language: Language): string {
  return `${entry.fileName} · ${formatHistoryDate(language, entry.createdAtMs)}`;
}

function HistoryComparison({ history }: { history: AnalysisHistoryEntry[] }) {
  const language = useLanguage();
  const t = useT();
  // Empty ids follow the newest pair as checks are added; only a pick from the menus pins a side.
  const [chosen, setChosen] = useState<[string, string]>(["", ""]);
  const [fromId, toId] = comparisonChoice(history, chosen[0], chosen[1]);
  const from = history.find((entry) => entry.id === fromId) ?? null;
  const to = history.find((entry) => entry.id === toId) ?? null;
  const distinct = from !== null && to !== null && from.id !== to.id;
  const select = (value: string, onChange: (id: string) => void, label: string) => (
    <label>
      <span>{label}</span>
      <select value={value} onChange={(event) => onChange(event.target.value)}>
        {history.map((entry) => (
          <option key={entry.id} value={entry.id}>
            {entryLabel(entry, language)}
          </option>
        ))}
      </select>
    </label>
  );
  return (
    <section className="history-comparison">
      <h4>{t("analyzer.historyCompare")}</h4>
      <p>{t("analyzer.historyCompareHint")}</p>
      {distinct ? <p>{t(comparisonTextKey(scoreTrend(to, from)))}</p> : null}
      <div className="history-comparison-selects">
        {select(fromId, (id) => setChosen([id, chosen[1]]), t("analyzer.historyCompareFrom"))}
        {select(toId, (id) => setChosen([chosen[0], id]), t("analyzer.historyCompareTo"))}
      </div>
      {distinct ? (
        <ComparisonCells
          current={to}
          previous={from}
          className="analysis-comparison-grid"
          cellClassName="analysis-comparison-cell"
        />
      ) : (
        <p className="project-inline-note">{t("analyzer.historyCompareSame")}</p>
      )}
      {distinct && from.targetId !== to.targetId ? (
        <p className="project-warning">{t("analyzer.historyDifferentTargets")}</p>
      ) : null}
    </section>
  );
}
