import { useEffect, useRef, useState } from "react";
import { ProgressRow, progressPercent } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { formatBitDepth, formatNumber, formatSampleRateKhz } from "../../i18n/format";
import { useLanguage, useLatestT, useT } from "../../i18n/LanguageContext";
import type { CatalogKey, TranslationValues } from "../../i18n/translate";
import { subscribeForEffect } from "../../platform/effectSubscription";
import { useShell } from "../../platform/shellContext";
import { useFolderScan } from "../batch-analysis/useFolderScan";
import { useQueueRun } from "../batch-analysis/useQueueRun";
import { AnalysisJobClient, inspectAudioFile, listenAnalysisProgress } from "../audio/audioClient";
import type { AudioFileInfo, BatchAudioFile, BatchFolderScan } from "../../records/audio";
import { BatchQueue } from "../batch-analysis/batchQueue";
import {
  compareStemToBaseline,
  isBoundaryKind,
  pendingRecord,
  STEM_DURATION_LIMIT_SECONDS,
  STEM_FILE_LIMIT,
  stemBoundariesOf,
  summarizeStemSet,
  updateRecord,
  type StemBoundaries,
  type StemIssue,
  type StemIssueKind,
  type StemRecord,
} from "./stemChecks";
import {
  cellText,
  formatBoundaries,
  formatChannels,
  formatFrames,
  formatStemDuration,
  formatStemFormat,
  issueText,
} from "./stemFormat";

export interface StemSetCheckProps {
  /** When true the folder and start buttons are off and a start is refused. */
  disabled: boolean;
  onStatusChange: (message: string) => void;
}

interface CurrentJob {
  jobId: string;
  path: string;
  index: number;
  readableCount: number;
}

const CANCELLED_TEXT = "Analysis cancelled.";
const METADATA_SHARE = 0.2;

/** Reads and analyses the stems of one folder one after another and compares them with a baseline. */
export function StemSetCheck({ disabled, onStatusChange }: StemSetCheckProps) {
  const language = useLanguage();
  const t = useT();
  const text = useLatestT();
  const { desktop } = useShell();
  const [scan, setScan] = useState<BatchFolderScan | null>(null);
  const [files, setFiles] = useState<BatchAudioFile[]>([]);
  const [records, setRecords] = useState<StemRecord[]>([]);
  const [baselinePath, setBaselinePath] = useState("");
  const [running, setRunning] = useState(false);
  const [complete, setComplete] = useState(false);
  const [progress, setProgress] = useState(0);
  const [message, setMessage] = useState(() => t("stem.ready"));
  const { queue, currentJob, cancelRun } = useQueueRun<CurrentJob>();
  const runCounter = useRef(0);
  const languageRef = useRef(language);
  languageRef.current = language;
  const sink = useRef(onStatusChange);
  sink.current = onStatusChange;

  const say = (key: CatalogKey, values?: TranslationValues) => {
    const line = text(key, values);
    setMessage(line);
    sink.current(line);
  };
  const folder = useFolderScan({
    cancelled: "stem.selectionCancelled",
    reading: "stem.readingFolder",
    failed: "stem.folderFailed",
    show: setMessage,
    report: (line) => sink.current(line),
  });
  const reading = folder.reading;

  useEffect(() => {
    if (!desktop) {
      return;
    }
    return subscribeForEffect(
      listenAnalysisProgress,
      (event) => {
        const job = currentJob.current;
        if (job === null || event.jobId !== job.jobId) {
          return;
        }
        setRecords((previous) => updateRecord(previous, job.path, { progress: event.progress }));
        setProgress(
          Math.min(1, METADATA_SHARE + ((job.index + event.progress) / job.readableCount) * (1 - METADATA_SHARE)),
        );
      },
      () => setMessage(text("stem.progressUnavailable")),
    );
  }, []);

  const chooseFolder = async () => {
    if (running || reading) {
      return;
    }
    await folder.chooseFolder(
      () => {
        setComplete(false);
        setProgress(0);
      },
      (found) => {
        const kept = found.files.slice(0, STEM_FILE_LIMIT);
        setScan(found);
        setFiles(kept);
        setRecords(kept.map(pendingRecord));
        setBaselinePath(kept[0]?.path ?? "");
        if (kept.length > 0) {
          say("stem.folderReady", { count: kept.length });
        } else {
          say("stem.noFiles");
        }
      },
    );
  };

  const startRun = async () => {
    if (disabled || running) {
      say("stem.analysisBusy");
      return;
    }
    if (files.length < 2) {
      say(scan !== null ? "stem.atLeastTwo" : "stem.chooseFolderFirst");
      return;
    }
    const runId = `${Date.now()}-${runCounter.current}`;
    runCounter.current += 1;
    let rows: StemRecord[] = files.map(pendingRecord);
    const publish = (next: StemRecord[]) => {
      rows = next;
      setRecords(next);
    };
    const change = (path: string, update: Partial<StemRecord>) => publish(updateRecord(rows, path, update));
    publish(rows);
    setComplete(false);
    setRunning(true);
    setProgress(0);
    say("stem.started");

    const metadataQueue = new BatchQueue();
    queue.current = metadataQueue;
    try {
      let inspected = 0;
      await metadataQueue.run<BatchAudioFile, AudioFileInfo>(files, (file) => inspectAudioFile(file.path), {
        onItemStart: (file) => change(file.path, { status: "inspecting" }),
        onItemSettled: (result) => {
          if (result.status !== "cancelled") {
            inspected += 1;
            setProgress((inspected / files.length) * METADATA_SHARE);
          }
          if (result.status === "success") {
            change(result.item.path, { status: "ready", metadata: result.value });
          } else if (result.status === "error") {
            change(result.item.path, { status: "error", error: describeCommandError(languageRef.current, result.error) });
          } else {
            change(result.item.path, { status: "cancelled" });
          }
        },
      });
      publish(
        rows.map((row) =>
          row.status === "ready" && row.metadata !== null && row.metadata.durationSeconds === null
            ? { ...row, status: "error", error: text("stem.durationUnknownCannotCheck") }
            : row,
        ),
      );
      if (metadataQueue.isCancellationRequested) {
        setComplete(true);
        say("stem.cancelled");
        return;
      }
      const readable = rows.filter((row) => row.metadata !== null && row.status === "ready");
      if (readable.length < 2) {
        setComplete(true);
        say("stem.notEnoughReadable");
        return;
      }
      const totalSeconds = rows.reduce((sum, row) => sum + (row.metadata?.durationSeconds ?? 0), 0);
      if (totalSeconds > STEM_DURATION_LIMIT_SECONDS) {
        setComplete(true);
        say("stem.durationLimit", {
          hours: formatNumber(languageRef.current, STEM_DURATION_LIMIT_SECONDS / 3600, { maxDecimals: 1 }),
        });
        return;
      }
      let baseline = baselinePath;
      if (!readable.some((row) => row.path === baseline)) {
        baseline = readable[0]?.path ?? "";
        setBaselinePath(baseline);
      }

      const analysisQueue = new BatchQueue();
      queue.current = analysisQueue;
      let analysed = 0;
      const analyse = async (row: StemRecord, index: number): Promise<StemBoundaries> => {
        const jobId = `stem-set-${runId}-${index}`;
        currentJob.current = { jobId, path: row.path, index, readableCount: readable.length };
        try {
          const analysis = await AnalysisJobClient.analyse(jobId, row.path);
          if (analysisQueue.isCancellationRequested) {
            throw new Error(CANCELLED_TEXT);
          }
          return stemBoundariesOf(analysis);
        } finally {
          currentJob.current = null;
        }
      };
      await analysisQueue.run<StemRecord, StemBoundaries>(readable, analyse, {
        onItemStart: (row) => change(row.path, { status: "analyzing", progress: 0 }),
        onItemSettled: (result) => {
          if (result.status !== "cancelled") {
            analysed += 1;
            setProgress(METADATA_SHARE + (analysed / readable.length) * (1 - METADATA_SHARE));
          }
          if (result.status === "success") {
            change(result.item.path, { status: "success", progress: 1, boundaries: result.value });
          } else if (result.status === "error") {
            change(result.item.path, {
              status: "error",
              progress: 1,
              error: describeCommandError(languageRef.current, result.error),
            });
          } else {
            change(result.item.path, { status: "cancelled", progress: 0 });
          }
        },
      });
      if (!rows.some((row) => row.path === baseline && row.status === "success")) {
        const first = rows.find((row) => row.status === "success");
        if (first !== undefined) {
          setBaselinePath(first.path);
        }
      }
      setComplete(true);
      say(analysisQueue.isCancellationRequested ? "stem.cancelled" : "stem.complete");
    } catch (error) {
      setMessage(describeCommandError(languageRef.current, error));
      sink.current(text("stem.failed"));
    } finally {
      currentJob.current = null;
      queue.current = null;
      setRunning(false);
    }
  };

  const cancelCheck = () => {
    if (!running) {
      return;
    }
    cancelRun();
    say("stem.cancelling");
  };

  const baselineRecord = records.find((record) => record.path === baselinePath) ?? null;
  const issuesOf = (record: StemRecord): StemIssue[] =>
    baselineRecord === null ? [{ kind: "unavailable", severity: "info" }] : compareStemToBaseline(record, baselineRecord);
  const summary = complete ? summarizeStemSet(records, baselinePath) : null;
  const baselineChoices = complete ? records.filter((record) => record.status === "success") : records;
  const limited = scan !== null && (scan.files.length > STEM_FILE_LIMIT || scan.truncated);

  return (
    <section className="stem-set-checker" aria-label={t("stem.title")}>
      <header className="tool-header stem-header">
        <div>
          <h2>{t("stem.title")}</h2>
          <p>{t("stem.subtitle")}</p>
        </div>
        <span className="stem-badge">{scan !== null ? t("stem.fileCount", { count: files.length }) : t("stem.optional")}</span>
      </header>
      <div className="stem-toolbar">
        <button
          type="button"
          className="secondary-button"
          disabled={disabled || reading || running}
          onClick={() => void chooseFolder()}
        >
          {t(scan !== null ? "stem.changeFolder" : "stem.chooseFolder")}
        </button>
      </div>
      <aside className="stem-sync-note">
        <strong>{t("stem.syncLimitTitle")}</strong>
        <p>{t("stem.syncLimit")}</p>
      </aside>
      {scan !== null ? (
        <div className="stem-folder-summary">
          <strong title={scan.folderPath}>{scan.folderPath}</strong>
          <span>{t("stem.folderSummary", { supported: files.length, unsupported: scan.unsupportedCount })}</span>
          <small>{t("stem.nonRecursive")}</small>
          {limited ? <small className="stem-warning">{t("stem.folderLimit", { count: 32 })}</small> : null}
        </div>
      ) : null}
      <label className="tool-field stem-baseline">
        <span>{t("stem.baseline")}</span>
        <select
          value={baselinePath}
          disabled={running || baselineChoices.length === 0}
          onChange={(event) => setBaselinePath(event.target.value)}
        >
          {baselineChoices.map((record) => (
            <option key={record.path} value={record.path}>
              {record.fileName}
            </option>
          ))}
        </select>
        <small>{t("stem.baselineHint")}</small>
      </label>
      {running || progress > 0 ? <ProgressRow label={t("stem.progressAria")} value={progress} /> : null}
      {summary !== null ? (
        <div className="stem-summary" data-status={summary.status}>
          <strong>{t(`stem.summary.${summary.status}`)}</strong>
          <span>
            {t("stem.summaryLine", {
              checked: summary.checked,
              differences: summary.differences,
              boundaries: summary.boundaryWarnings,
              unavailable: summary.unavailable,
            })}
          </span>
        </div>
      ) : null}
      {records.length > 0 ? (
        <div className="stem-table-wrap">
          <table className="stem-table" aria-label={t("stem.tableAria")}>
            <thead>
              <tr>
                <th scope="col">{t("stem.file")}</th>
                <th scope="col">{t("stem.availability")}</th>
                <th scope="col">{t("stem.format")}</th>
                <th scope="col">{t("stem.sampleRate")}</th>
                <th scope="col">{t("stem.bitDepth")}</th>
                <th scope="col">{t("stem.channels")}</th>
                <th scope="col">{t("stem.duration")}</th>
                <th scope="col">{t("stem.frames")}</th>
                <th scope="col">{t("stem.boundaries")}</th>
                <th scope="col">{t("stem.result")}</th>
              </tr>
            </thead>
            <tbody>
              {records.map((record) => {
                const issues = complete ? issuesOf(record) : [];
                const marked = (kind: StemIssueKind) => issues.some((issue) => issue.kind === kind);
                const boundaryMarked = issues.some((issue) => isBoundaryKind(issue.kind));
                const meta = record.metadata;
                return (
                  <tr key={record.path} data-status={record.status}>
                    <th scope="row" title={record.path}>
                      <span className="stem-file-name">{record.fileName}</span>
                      {record.path === baselinePath ? <small className="stem-baseline-tag">{t("stem.baselineTag")}</small> : null}
                    </th>
                    <td>
                      <span>{t(`stem.status.${record.status}`)}</span>
                      {record.status === "analyzing" ? (
                        <span className="stem-row-progress" aria-hidden="true">
                          <span style={{ width: `${progressPercent(record.progress)}%` }} />
                        </span>
                      ) : null}
                    </td>
                    <td>{formatStemFormat(record.path, meta)}</td>
                    <td data-marked={marked("sampleRate")}>{cellText(meta?.sampleRate ?? null, (hertz) => formatSampleRateKhz(language, hertz))}</td>
                    <td data-marked={marked("bitDepth")}>{cellText(meta?.bitDepth ?? null, (bits) => formatBitDepth(language, bits))}</td>
                    <td data-marked={marked("channels")}>{formatChannels(language, meta?.channels ?? null)}</td>
                    <td data-marked={marked("duration")}>{formatStemDuration(meta?.durationSeconds ?? null)}</td>
                    <td data-marked={marked("sampleFrames")}>{formatFrames(language, meta?.sampleFrames ?? null)}</td>
                    <td className="stem-boundaries" data-marked={boundaryMarked}>{formatBoundaries(language, record.boundaries)}</td>
                    <td className="stem-result">
                      {record.error !== "" ? (
                        <span className="stem-error">{record.error}</span>
                      ) : !complete ? (
                        <span>{t("stem.waitingForResult")}</span>
                      ) : issues.length === 0 ? (
                        <span>{t("stem.compatible")}</span>
                      ) : (
                        <ul>
                          {issues.map((issue) => (
                            <li key={issue.kind} data-severity={issue.severity}>
                              {issueText(language, issue)}
                            </li>
                          ))}
                        </ul>
                      )}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      ) : null}
      <div className="stem-actions">
        <p role="status">{message}</p>
        {running ? (
          <button type="button" className="secondary-button" onClick={cancelCheck}>
            {t("stem.cancel")}
          </button>
        ) : (
          <button type="button" className="primary-button" disabled={disabled} onClick={() => void startRun()}>
            {t("stem.start")}
          </button>
        )}
      </div>
    </section>
  );
}
