import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import { assessmentText } from "../assessment/assessmentCopy";
import { DEFAULT_TARGET_ID, getDeliveryTarget } from "../assessment/deliveryTargets";
import { AudioIntake } from "../audio-intake/AudioIntake";
import { BatchPanel } from "../batch-analysis/BatchPanel";
import { inspectAudioFile } from "../audio/audioClient";
import type { AudioAnalysisResult, AudioFileInfo } from "../../records/audio";
import { HistoryClient } from "../history/historyClient";
import { findPreviousHistoryEntry, historyEntryFileInfo } from "../history/historyEntryBuilder";
import { HistoryPanel } from "../history/HistoryPanel";
import type { AnalysisHistoryEntry } from "../../records/history";
import { RecentTracksPanel } from "../recent/RecentTracksPanel";
import { parseAnalysisJsonReport, reportEntryForImport } from "../reports/analysisJsonReport";
import { exportAnalysisHtmlReport, exportAnalysisJsonReport, pickAnalysisJsonReport } from "../reports/reportFlows";
import { Button, Disclosure, ProgressRow } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useLatestT, useT, useTranslator } from "../../i18n/LanguageContext";
import type { CatalogKey } from "../../i18n/translate";
import { confirmDialog } from "../../platform/bridge";
import { useIntent, useIntents } from "../../sections/intents";
import { useShell } from "../../platform/shellContext";
import type { TrackCheckSnapshot } from "../../sections/sectionTypes";
import { importFailureText } from "./historyActionText";
import type { CheckRunSinks, CheckSnapshot, SingleCheckRunner } from "./singleCheckRunner";
import { TargetPicker } from "../assessment/TargetPicker";
import { TrackCheckResult } from "./TrackCheckResult";

export type TrackCheckViewState = "empty" | "ready" | "analyzing" | "result";

export function trackCheckViewState(analyzing: boolean, hasResult: boolean, hasFile: boolean): TrackCheckViewState {
  if (analyzing) {
    return "analyzing";
  }
  if (hasResult) {
    return "result";
  }
  return hasFile ? "ready" : "empty";
}

/** A snapshot counts only for the file it was made of (exact path). */
export function snapshotApplies(
  snapshot: TrackCheckSnapshot | null,
  file: AudioFileInfo | null,
): snapshot is TrackCheckSnapshot {
  return snapshot !== null && file !== null && snapshot.path === file.path;
}

interface PendingHistoryAction {
  entry: AnalysisHistoryEntry;
  mode: "open" | "repeat";
}

export interface TrackCheckWorkspaceProps {
  selectedAudioInfo: AudioFileInfo | null;
  showTechnicalDetailsByDefault: boolean;
  sessionSnapshot: TrackCheckSnapshot | null;
  checkRunner: SingleCheckRunner;
  onAudioInfoChange: (info: AudioFileInfo) => void;
  onSessionSnapshotChange: (snapshot: TrackCheckSnapshot | null) => void;
  onAnalysisComplete: () => void;
  onStatusChange: (message: string) => void;
}

// Snapshots the workspace receives were made from stored or provisional history entries.
const entryOf = (snapshot: TrackCheckSnapshot) => snapshot.historyEntry as AnalysisHistoryEntry;

export function TrackCheckWorkspace(props: TrackCheckWorkspaceProps) {
  const language = useLanguage();
  const t = useT();
  const latestT = useLatestT();
  const assessmentT = useTranslator(assessmentText);
  const { selectedAudioInfo, sessionSnapshot, checkRunner, onStatusChange, onSessionSnapshotChange } = props;
  const { desktop } = useShell();
  const applied = snapshotApplies(sessionSnapshot, selectedAudioInfo) ? sessionSnapshot : null;
  const run = useSyncExternalStore(checkRunner.subscribe, checkRunner.getState);

  const [file, setFile] = useState<AudioFileInfo | null>(selectedAudioInfo);
  const [result, setResult] = useState<AudioAnalysisResult | null>(applied?.result ?? null);
  const [targetId, setTargetId] = useState(applied?.targetId ?? DEFAULT_TARGET_ID);
  const [resultsShown, setResultsShown] = useState(applied !== null || checkRunner.getState().running);
  const [message, setMessage] = useState("");
  const [history, setHistory] = useState<AnalysisHistoryEntry[]>([]);
  const [currentEntry, setCurrentEntry] = useState<AnalysisHistoryEntry | null>(applied ? entryOf(applied) : null);
  const [historyMessage, setHistoryMessage] = useState("");
  const [exportingEntryId, setExportingEntryId] = useState<string | null>(null);
  const [importing, setImporting] = useState(false);
  const [batchRunning, setBatchRunning] = useState(false);
  // Bumped when the stored recent files change behind the panel's back.
  const [recentRevision, setRecentRevision] = useState(0);
  useIntent("recent-files-changed", () => setRecentRevision((value) => value + 1));
  const intents = useIntents();
  const pending = useRef<PendingHistoryAction | null>(null);
  const ownSnapshotClear = useRef(false);
  const languageRef = useRef(language);
  languageRef.current = language;

  const status = useCallback((key: CatalogKey) => onStatusChange(latestT(key)), [onStatusChange]);
  const say = useCallback(
    (key: CatalogKey) => {
      const text = latestT(key);
      setMessage(text);
      onStatusChange(text);
    },
    [onStatusChange],
  );

  // Shell callbacks only: they keep working after this view is gone.
  const sinks: CheckRunSinks = {
    language: () => languageRef.current,
    onSnapshot: onSessionSnapshotChange as (snapshot: CheckSnapshot | null) => void,
    onAnalysisComplete: props.onAnalysisComplete,
    onStatus: onStatusChange,
  };
  const sinksRef = useRef(sinks);
  sinksRef.current = sinks;

  const clearSnapshot = useCallback(() => {
    if (sessionSnapshot !== null) {
      ownSnapshotClear.current = true;
    }
    onSessionSnapshotChange(null);
  }, [sessionSnapshot, onSessionSnapshotChange]);

  const startCheck = useCallback(
    (checkFile: AudioFileInfo | null, checkTarget: string) => {
      if (batchRunning) {
        say("batch.analysisBusy");
        return;
      }
      if (!checkFile) {
        say("app.selectAudioFirst");
        return;
      }
      clearSnapshot();
      setResult(null);
      setResultsShown(true);
      say("analyzer.started");
      void checkRunner.run(checkFile, checkTarget, sinksRef.current);
    },
    [batchRunning, checkRunner, clearSnapshot, say],
  );

  useEffect(
    () =>
      checkRunner.onEvent((event) => {
        if (event.kind === "failed") {
          setMessage(event.message);
        } else if (event.kind === "stored") {
          setHistory(event.history);
          setHistoryMessage(latestT("analyzer.historySaved"));
        } else {
          setHistoryMessage(latestT("analyzer.historySaveFailed"));
        }
      }),
    [checkRunner],
  );

  useEffect(() => {
    if (!desktop) {
      return;
    }
    let current = true;
    HistoryClient.loadAnalysisHistory().then(
      (list) => current && setHistory(list),
      () => current && setHistoryMessage(latestT("analyzer.historyFailed")),
    );
    return () => {
      current = false;
    };
  }, [desktop, language]);

  // The selection rule: a pending history action first, then a snapshot of this file, else a
  // plain selection. The snapshot this view clears when a check starts is not a new selection.
  useEffect(() => {
    if (ownSnapshotClear.current && sessionSnapshot === null) {
      ownSnapshotClear.current = false;
      return;
    }
    ownSnapshotClear.current = false;
    const action = pending.current;
    if (action && selectedAudioInfo && selectedAudioInfo.path === action.entry.path) {
      pending.current = null;
      const entryTarget = getDeliveryTarget(action.entry.targetId).id;
      setFile(selectedAudioInfo);
      setTargetId(entryTarget);
      if (action.mode === "open") {
        setResult(action.entry.analysis);
        setResultsShown(true);
        setCurrentEntry(action.entry);
        onSessionSnapshotChange({
          path: selectedAudioInfo.path,
          targetId: entryTarget,
          result: action.entry.analysis,
          historyEntry: action.entry,
        });
      } else {
        startCheck(selectedAudioInfo, entryTarget);
      }
      return;
    }
    if (snapshotApplies(sessionSnapshot, selectedAudioInfo)) {
      setFile(selectedAudioInfo);
      setResult(sessionSnapshot.result);
      setTargetId(sessionSnapshot.targetId);
      setResultsShown(true);
      setCurrentEntry(entryOf(sessionSnapshot));
      return;
    }
    setFile(selectedAudioInfo);
    setResult(null);
    setCurrentEntry(null);
    if (!checkRunner.getState().running) {
      setResultsShown(false);
    }
    if (sessionSnapshot !== null) {
      onSessionSnapshotChange(null);
    }
    // Runs on a new selection, snapshot or language only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [selectedAudioInfo, sessionSnapshot, language]);

  // A chosen file's next step is the target and Check Track: brought into view in a low window,
  // unless a tour is showing the way itself.
  const setupRef = useRef<HTMLElement>(null);
  const revealSetup = useRef(false);
  useEffect(() => {
    if (!revealSetup.current || setupRef.current === null) {
      return;
    }
    revealSetup.current = false;
    if (document.querySelector(".onboarding-tour-layer") === null) {
      setupRef.current.scrollIntoView?.({ block: "nearest" });
    }
  });

  const onIntakeFile = (info: AudioFileInfo) => {
    props.onAudioInfoChange(info);
    onSessionSnapshotChange(null);
    setResult(null);
    setResultsShown(false);
    revealSetup.current = true;
  };

  const onTargetChange = (id: string) => {
    setTargetId(id);
    setResult(null);
    setCurrentEntry(null);
    clearSnapshot();
    setResultsShown(false);
  };

  const cancel = () => {
    const text = checkRunner.cancel(sinksRef.current);
    if (text !== null) {
      setMessage(text);
    }
  };

  const historyFailure = (error: unknown, key: CatalogKey) => {
    setHistoryMessage(describeCommandError(languageRef.current, error));
    status(key);
  };
  const historySay = (key: CatalogKey, values?: Record<string, string>) => {
    const text = latestT(key, values);
    setHistoryMessage(text);
    onStatusChange(text);
  };

  const openEntry = (entry: AnalysisHistoryEntry) => {
    pending.current = { entry, mode: "open" };
    // The entry's own path decides, even where an older stored file info disagrees with it.
    props.onAudioInfoChange({ ...historyEntryFileInfo(entry), path: entry.path } as AudioFileInfo);
  };

  const repeatEntry = (entry: AnalysisHistoryEntry) => {
    if (batchRunning) {
      historySay("batch.analysisBusy");
      return;
    }
    inspectAudioFile(entry.path).then(
      (info) => {
        pending.current = { entry, mode: "repeat" };
        props.onAudioInfoChange(info);
      },
      (error: unknown) => historyFailure(error, "analyzer.historyRepeatFailed"),
    );
  };

  const deleteEntry = async (entry: AnalysisHistoryEntry) => {
    if (!(await confirmDialog(latestT("analyzer.historyDeleteConfirm")))) {
      return;
    }
    try {
      setHistory(await HistoryClient.deleteAnalysisHistoryEntry(entry.id));
      historySay("analyzer.historyDeleted");
    } catch (error) {
      historyFailure(error, "analyzer.historyFailed");
    }
  };

  const clearHistory = async () => {
    if (!(await confirmDialog(latestT("analyzer.historyClearConfirm")))) {
      return;
    }
    try {
      setHistory(await HistoryClient.clearAnalysisHistory());
      historySay("analyzer.historyCleared");
    } catch (error) {
      historyFailure(error, "analyzer.historyFailed");
    }
  };

  const exportReport = async (entry: AnalysisHistoryEntry, save: () => Promise<string | null>) => {
    setExportingEntryId(entry.id);
    try {
      const path = await save();
      if (path === null) {
        setHistoryMessage(latestT("analyzer.reportCancelled"));
      } else {
        historySay("analyzer.reportSaved", { path });
      }
    } catch (error) {
      historyFailure(error, "analyzer.reportFailed");
    } finally {
      setExportingEntryId(null);
    }
  };

  const exportHtml = (entry: AnalysisHistoryEntry, previous: AnalysisHistoryEntry | null, includeLocalPath: boolean) =>
    exportReport(entry, () => exportAnalysisHtmlReport(entry, languageRef.current, previous, { includeLocalPath }));

  const exportJson = (entry: AnalysisHistoryEntry, includeLocalPath: boolean) =>
    exportReport(entry, () => exportAnalysisJsonReport(entry, languageRef.current, { includeLocalPath }));

  const importJson = async () => {
    setImporting(true);
    try {
      const picked = await pickAnalysisJsonReport(languageRef.current);
      if (picked === null) {
        setHistoryMessage(latestT("report.importCancelled"));
        return;
      }
      const entry = reportEntryForImport(parseAnalysisJsonReport(picked.content));
      setHistory(await HistoryClient.importAnalysisHistoryEntry(entry));
      historySay("report.imported");
    } catch (error) {
      const text = importFailureText(languageRef.current, error);
      setHistoryMessage(text);
      onStatusChange(text);
    } finally {
      setImporting(false);
    }
  };

  const analyzing = run.running;
  const viewState = trackCheckViewState(analyzing, result !== null, file !== null);
  const target = getDeliveryTarget(targetId);
  const previousEntry = currentEntry ? findPreviousHistoryEntry(history, currentEntry) : null;

  return (
    <div className="analyzer-panel check-panel" data-state={viewState}>
      {viewState === "empty" ? (
        <section className="check-intro" aria-label={t("analyzer.title")}>
          <p>{t("analyzer.subtitle")}</p>
          <ol className="check-steps" aria-label={t("analyzer.stepsAria")}>
            <li>
              <span data-active="true">{t("analyzer.stepFile")}</span>
            </li>
            <li>
              <span>{t("analyzer.stepPurpose")}</span>
            </li>
            <li>
              <span>{t("analyzer.stepResult")}</span>
            </li>
          </ol>
        </section>
      ) : null}
      <AudioIntake
        title={t("audioIntake.analyzerTitle")}
        selectedAudioInfo={selectedAudioInfo}
        compact={selectedAudioInfo !== null}
        tourAnchor="check-file"
        loadNewsDone={resultsShown && result !== null}
        onStatusChange={onStatusChange}
        onAudioInfoChange={onIntakeFile}
      />
      {viewState === "empty" ? (
        <RecentTracksPanel
          revision={recentRevision}
          onAudioInfoChange={props.onAudioInfoChange}
          onStatusChange={onStatusChange}
        />
      ) : null}
      {viewState === "ready" || viewState === "analyzing" ? (
        <section ref={setupRef} className="check-setup" data-tour="check-purpose">
          <div className="check-setup-copy">
            <h3>{t("analyzer.targetPlatform")}</h3>
            <p>{t("analyzer.targetHint")}</p>
            <p className="target-select-guidance">{assessmentT(target.guidanceKey)}</p>
            <Disclosure className="target-profile-details" title={t("analyzer.targetProfileDetails")}>
              <p>{assessmentT(target.limitationsKey)}</p>
            </Disclosure>
          </div>
          <div className="check-controls">
            <label className="target-select">
              <span>{t("analyzer.targetLabel")}</span>
              <select
                value={target.id}
                disabled={analyzing || batchRunning}
                onChange={(event) => onTargetChange(event.target.value)}
              >
                <TargetPicker />
              </select>
            </label>
            <Button
              variant="primary"
              className={analyzing ? "analyze-button is-analyzing" : "analyze-button"}
              data-tour="check-analyze"
              disabled={analyzing || batchRunning}
              aria-busy={analyzing || undefined}
              onClick={() => startCheck(file, target.id)}
            >
              {analyzing ? <span className="analyze-button-spinner" aria-hidden="true" /> : null}
              {t(analyzing ? "analyzer.analyzing" : "analyzer.analyzeSelected")}
            </Button>
            {analyzing ? (
              <Button variant="secondary" onClick={cancel}>
                {t("analyzer.cancel")}
              </Button>
            ) : null}
          </div>
        </section>
      ) : null}
      {resultsShown || analyzing ? (
        <section className="analysis-panel check-results-panel" aria-label={t("analyzer.resultsAria")}>
          {analyzing ? <ProgressRow label={t("analyzer.progressAria")} value={run.progress} /> : null}
          {result !== null && !analyzing ? (
            <TrackCheckResult
              result={result}
              targetId={target.id}
              selectedAudioInfo={file}
              currentEntry={currentEntry}
              previousEntry={previousEntry}
              showTechnicalDetailsByDefault={props.showTechnicalDetailsByDefault}
              checkDisabled={analyzing || batchRunning}
              exportRunning={exportingEntryId !== null}
              onOpenInReference={() => intents.dispatch({ kind: "compare-selected-file" })}
              onCheckAgain={() => startCheck(file, target.id)}
              onAddToProject={(entry) => intents.dispatch({ kind: "add-to-project", entry })}
              onExportReport={(entry) => void exportHtml(entry, previousEntry, false)}
            />
          ) : message !== "" ? (
            <p className="check-message" role="status">
              {message}
            </p>
          ) : null}
        </section>
      ) : null}
      <section className="analyzer-secondary-tools">
        <div className="analyzer-secondary-tools-heading">
          <h3>{t("analyzer.secondaryTitle")}</h3>
          <p>{t("analyzer.secondaryHint")}</p>
        </div>
        <BatchPanel
          disabled={analyzing}
          onRunningChange={setBatchRunning}
          onHistoryChange={setHistory}
          onStatusChange={onStatusChange}
        />
        <HistoryPanel
          history={history}
          message={historyMessage}
          exportingEntryId={exportingEntryId}
          isImportingReport={importing}
          checkRunning={analyzing}
          onClear={() => void clearHistory()}
          onImportJson={() => void importJson()}
          onOpen={openEntry}
          onRepeat={repeatEntry}
          onDelete={(entry) => void deleteEntry(entry)}
          onExportHtml={(entry, previous, include) => void exportHtml(entry, previous, include)}
          onExportJson={(entry, include) => void exportJson(entry, include)}
        />
      </section>
    </div>
  );
}
