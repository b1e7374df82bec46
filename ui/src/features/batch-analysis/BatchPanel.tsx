import { useEffect, useRef, useState } from "react";
import { Disclosure, ProgressRow, progressPercent } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { formatNumber, plainFileSizeText } from "../../i18n/format";
import { localizedPlainText } from "../../i18n/plainText";
import { useLanguage, useLatestT, useT } from "../../i18n/LanguageContext";
import type { CatalogKey, TranslationValues } from "../../i18n/translate";
import { subscribeForEffect } from "../../platform/effectSubscription";
import { useShell } from "../../platform/shellContext";
import { DEFAULT_TARGET_ID } from "../assessment/deliveryTargets";
import { useFolderScan } from "./useFolderScan";
import { useQueueRun } from "./useQueueRun";
import { AnalysisJobClient, inspectAudioFile, listenAnalysisProgress } from "../audio/audioClient";
import type { AudioFileInfo, BatchAudioFile, BatchFolderScan } from "../../records/audio";
import { HistoryClient } from "../history/historyClient";
import type { AnalysisHistoryEntry } from "../../records/history";
import { TargetPicker } from "../assessment/TargetPicker";
import { buildBatchEntry } from "./batchEntry";
import { BatchQueue, summarizeBatch, type BatchSummary } from "./batchQueue";
import {
  HISTORY_LIMIT,
  listedRow,
  overallProgress,
  shownStatus,
  updateRow,
  type BatchRow,
} from "./batchRows";

export interface BatchPanelProps {
  /** True while the workspace's single check runs. */
  disabled: boolean;
  onRunningChange: (running: boolean) => void;
  onHistoryChange: (history: AnalysisHistoryEntry[]) => void;
  onStatusChange: (message: string) => void;
}

interface CurrentJob {
  jobId: string;
  path: string;
}

const CANCELLED_TEXT = "Analysis cancelled.";

/** Checks the files of one folder one at a time against one target, storing each check. */
export function BatchPanel({ disabled, onRunningChange, onHistoryChange, onStatusChange }: BatchPanelProps) {
  const language = useLanguage();
  const t = useT();
  const text = useLatestT();
  const { desktop } = useShell();
  const [scan, setScan] = useState<BatchFolderScan | null>(null);
  const [rows, setRows] = useState<BatchRow[]>([]);
  const [targetId, setTargetId] = useState<string>(DEFAULT_TARGET_ID);
  const [running, setRunning] = useState(false);
  const [message, setMessage] = useState(() => t("batch.ready"));
  const [summary, setSummary] = useState<BatchSummary | null>(null);
  const { queue, currentJob, cancelRun } = useQueueRun<CurrentJob>();
  const runCounter = useRef(0);
  const languageRef = useRef(language);
  languageRef.current = language;
  // Shell callbacks: a run cancelled by leaving the view still reports its end through them.
  const sinks = useRef({ onRunningChange, onHistoryChange, onStatusChange });
  sinks.current = { onRunningChange, onHistoryChange, onStatusChange };

  const say = (key: CatalogKey, values?: TranslationValues) => {
    const line = text(key, values);
    setMessage(line);
    sinks.current.onStatusChange(line);
  };
  const folder = useFolderScan({
    cancelled: "batch.selectionCancelled",
    reading: "batch.readingFolder",
    failed: "batch.folderFailed",
    show: setMessage,
    report: (line) => sinks.current.onStatusChange(line),
  });
  const reading = folder.reading;

  // Progress of the current job only, routed to its row by path.
  useEffect(() => {
    if (!desktop) {
      return;
    }
    return subscribeForEffect(
      listenAnalysisProgress,
      (event) => {
        const job = currentJob.current;
        if (job !== null && event.jobId === job.jobId) {
          setRows((previous) => updateRow(previous, job.path, { progress: event.progress }));
        }
      },
      () => setMessage(text("batch.progressUnavailable")),
    );
  }, [language]);

  const chooseFolder = async () => {
    if (running || reading) {
      return;
    }
    await folder.chooseFolder(
      () => setSummary(null),
      (found) => {
        setScan(found);
        setRows(found.files.map(listedRow));
        if (found.files.length > 0) {
          say("batch.folderReady", { count: found.files.length });
        } else {
          say("batch.noSupportedFiles");
        }
      },
    );
  };

  const startRun = async () => {
    if (disabled || running) {
      say("batch.analysisBusy");
      return;
    }
    const files: BatchAudioFile[] = rows.filter((row) => row.included).map((row) => row.file);
    if (files.length === 0) {
      say(scan !== null ? "batch.selectAtLeastOne" : "batch.selectFolderFirst");
      return;
    }
    const runQueue = new BatchQueue();
    queue.current = runQueue;
    const runId = `${Date.now()}-${runCounter.current}`;
    runCounter.current += 1;
    const target = targetId;
    setSummary(null);
    setRows((previous) =>
      previous.map((row) => (row.included ? { ...row, status: "pending", progress: 0, error: "", score: null } : row)),
    );
    setRunning(true);
    sinks.current.onRunningChange(true);
    say("batch.started");

    // The next file's inspection is sent before this file's entry, so that it is not queued
    // behind the store's save and the next analysis runs while the save is written.
    const inspections = new Map<number, Promise<AudioFileInfo>>();
    const inspect = (index: number): Promise<AudioFileInfo> => {
      const early = inspections.get(index);
      inspections.delete(index);
      return early ?? inspectAudioFile(files[index]!.path);
    };
    const task = async (file: BatchAudioFile, index: number, release: () => void): Promise<string> => {
      const jobId = `batch-analysis-${runId}-${index}`;
      try {
        const info = await inspect(index);
        if (runQueue.isCancellationRequested) {
          throw new Error(CANCELLED_TEXT);
        }
        currentJob.current = { jobId, path: file.path };
        const analysis = await AnalysisJobClient.analyse(jobId, file.path);
        if (runQueue.isCancellationRequested) {
          throw new Error(CANCELLED_TEXT);
        }
        if (index + 1 < files.length) {
          const next = inspectAudioFile(files[index + 1]!.path);
          next.catch(() => undefined);
          inspections.set(index + 1, next);
        }
        const entry = buildBatchEntry(info, analysis, target);
        const stored = HistoryClient.addAnalysisHistoryEntry(entry);
        if (currentJob.current?.jobId === jobId) {
          currentJob.current = null;
        }
        release();
        const history = await stored;
        setRows((previous) => updateRow(previous, file.path, { score: entry.score }));
        sinks.current.onHistoryChange(history);
        return history[0]?.id ?? jobId;
      } finally {
        if (currentJob.current?.jobId === jobId) {
          currentJob.current = null;
        }
      }
    };

    try {
      const results = await runQueue.run(files, task, {
        onItemStart: (file) =>
          setRows((previous) => updateRow(previous, file.path, { status: "running", progress: 0, error: "" })),
        onItemSettled: (result) =>
          setRows((previous) =>
            updateRow(previous, result.item.path, {
              status: result.status,
              progress: 1,
              error: result.status === "error" ? describeCommandError(languageRef.current, result.error) : "",
            }),
          ),
      });
      const done = summarizeBatch(results);
      setSummary(done);
      say(done.cancelled > 0 ? "batch.cancelled" : "batch.complete");
    } catch (error) {
      setMessage(describeCommandError(languageRef.current, error));
      sinks.current.onStatusChange(text("batch.failed"));
    } finally {
      currentJob.current = null;
      queue.current = null;
      setRunning(false);
      sinks.current.onRunningChange(false);
    }
  };

  const cancelBatch = () => {
    if (!running) {
      return;
    }
    cancelRun();
    say("batch.cancelling");
  };

  const includedCount = rows.filter((row) => row.included).length;
  const allIncluded = rows.length > 0 && includedCount === rows.length;

  return (
    <Disclosure
      className="batch-analysis"
      title={
        <span className="batch-title">
          <span>{t("batch.title")}</span>
          <small>{t("batch.subtitle")}</small>
        </span>
      }
      meta={scan !== null ? t("batch.selectedCount", { count: includedCount }) : t("batch.optional")}
    >
      <div className="batch-toolbar">
        <label className="target-select">
          <span>{t("analyzer.targetLabel")}</span>
          <select value={targetId} disabled={running} onChange={(event) => setTargetId(event.target.value)}>
            <TargetPicker />
          </select>
        </label>
        <button
          type="button"
          className="secondary-button"
          disabled={reading || running}
          onClick={() => void chooseFolder()}
        >
          {t(scan !== null ? "batch.chooseAnotherFolder" : "batch.chooseFolder")}
        </button>
      </div>
      {scan !== null ? (
        <div className="batch-folder-summary">
          <strong title={scan.folderPath}>{scan.folderPath}</strong>
          <span>{t("batch.scanSummary", { supported: scan.files.length, unsupported: scan.unsupportedCount })}</span>
          <small>{t("batch.nonRecursive")}</small>
          {scan.skippedCount > 0 ? <small>{t("batch.skippedUnreadable", { count: scan.skippedCount })}</small> : null}
          {scan.truncated ? (
            <small className="batch-warning">{t("batch.truncated", { count: scan.supportedCount })}</small>
          ) : null}
        </div>
      ) : null}
      {rows.length > 0 ? (
        <>
          <div className="batch-selection-bar">
            <strong>{t("batch.selectedCount", { count: includedCount })}</strong>
            <span>{t("batch.queueMode")}</span>
            <button
              type="button"
              className="secondary-button"
              disabled={running}
              onClick={() => setRows((previous) => previous.map((row) => ({ ...row, included: !allIncluded })))}
            >
              {t(allIncluded ? "batch.excludeAll" : "batch.includeAll")}
            </button>
          </div>
          <ul className="batch-file-list" aria-label={t("batch.fileListAria")}>
            {rows.map((row) => {
              const status = shownStatus(row);
              return (
                <li key={row.file.path} className="batch-file-row" data-status={status}>
                  <label className="batch-file">
                    <input
                      type="checkbox"
                      checked={row.included}
                      disabled={running}
                      onChange={(event) => {
                        const included = event.target.checked;
                        setRows((previous) => updateRow(previous, row.file.path, { included }));
                      }}
                    />
                    <span className="batch-file-name" title={row.file.path}>
                      {row.file.fileName}
                    </span>
                    <small>{localizedPlainText(language, plainFileSizeText(row.file.fileSizeBytes))}</small>
                  </label>
                  <div className="batch-file-state">
                    <strong>{t(`batch.status.${status}`)}</strong>
                    {status === "success" && row.score !== null ? (
                      <span className="batch-file-score">
                        {t("batch.savedScore", { score: formatNumber(language, row.score, { decimals: 1 }) })}
                      </span>
                    ) : null}
                    {row.status === "running" ? (
                      <span className="batch-row-progress" aria-hidden="true">
                        <span style={{ width: `${progressPercent(row.progress)}%` }} />
                      </span>
                    ) : null}
                    {row.error !== "" ? <small className="batch-file-error">{row.error}</small> : null}
                  </div>
                </li>
              );
            })}
          </ul>
        </>
      ) : null}
      {running || summary !== null ? (
        <div className="batch-overall-progress">
          <ProgressRow label={t("batch.progressAria")} value={overallProgress(rows)} />
          {summary !== null ? (
            <p>
              {t("batch.summary", { success: summary.success, error: summary.error, cancelled: summary.cancelled })}
              {summary.success > HISTORY_LIMIT ? ` ${t("batch.historyLimit", { limit: HISTORY_LIMIT })}` : null}
            </p>
          ) : null}
        </div>
      ) : null}
      <div className="batch-actions">
        <p role="status">{message}</p>
        {running ? (
          <button type="button" className="secondary-button" onClick={cancelBatch}>
            {t("batch.cancel")}
          </button>
        ) : (
          <button
            type="button"
            className="primary-button"
            disabled={disabled || includedCount === 0}
            onClick={() => void startRun()}
          >
            {t("batch.start")}
          </button>
        )}
      </div>
    </Disclosure>
  );
}
