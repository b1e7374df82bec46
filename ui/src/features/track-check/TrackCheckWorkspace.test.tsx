import { act, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import cleanEntry from "../history/fixtures/entry-clean-streaming.json";
import type { AnalysisHistoryEntry } from "../../records/history";
import type { AudioFileInfo } from "../../records/audio";
import { deferred, installFakeShell, type FakeShell } from "../../testing/fakeShell";
import { wavInfo } from "../../testing/fixtures";
import type { TrackCheckSnapshot } from "../../sections/sectionTypes";
import { SingleCheckRunner } from "./singleCheckRunner";
import { TrackCheckWorkspace } from "./TrackCheckWorkspace";
import { renderInLanguage } from "../../testing/renderInLanguage";

const stored = cleanEntry.entry as AnalysisHistoryEntry;
const FILE = wavInfo("/music/mix.wav");

interface ShellProbe {
  snapshots: (TrackCheckSnapshot | null)[];
  statuses: string[];
  completed: number;
  select: (info: AudioFileInfo | null) => void;
  setShown: (shown: boolean) => void;
}

/** The shell's part: the selected file and the snapshot outlive the workspace. */
function renderWorkspace(runner: SingleCheckRunner, initial: AudioFileInfo | null = FILE) {
  const probe: ShellProbe = { snapshots: [], statuses: [], completed: 0, select: () => undefined, setShown: () => undefined };
  function Shell() {
    const [selected, setSelected] = useState<AudioFileInfo | null>(initial);
    const [snapshot, setSnapshot] = useState<TrackCheckSnapshot | null>(null);
    const [shown, setShown] = useState(true);
    probe.select = setSelected;
    probe.setShown = setShown;
    return shown ? (
      <TrackCheckWorkspace
        selectedAudioInfo={selected}
        showTechnicalDetailsByDefault={false}
        sessionSnapshot={snapshot}
        checkRunner={runner}
        onAudioInfoChange={setSelected}
        onSessionSnapshotChange={(next) => {
          probe.snapshots.push(next);
          setSnapshot(next);
        }}
        onAnalysisComplete={() => (probe.completed += 1)}
        onStatusChange={(text) => probe.statuses.push(text)}
      />
    ) : null;
  }
  renderInLanguage(<Shell />);
  return probe;
}

function shellWithHistory(history: AnalysisHistoryEntry[] = []): FakeShell {
  const shell = installFakeShell();
  shell.answer("load_analysis_history", history);
  shell.answer("load_recent_files", []);
  shell.answer("check_analysis_history_paths", ({ paths }: Record<string, unknown>) =>
    (paths as string[]).map((path) => ({ path, available: !path.startsWith("quenbar-report://") })),
  );
  shell.answer("add_analysis_history_entry", ({ entry }: Record<string, unknown>) => [
    { ...(entry as object), id: "stored-1", createdAtMs: 1_800_000_000_000 },
    ...history,
  ]);
  return shell;
}

const settle = () => act(async () => undefined);

afterEach(() => {
  vi.useRealTimers();
});

// Whole-workspace renders: slow on a busy machine, so they get more than the default 5 s.
describe("TrackCheckWorkspace", { timeout: 30_000 }, () => {
  it("runs the check road: job id, own progress only, result, snapshot, stored entry", async () => {
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_123);
    const shell = shellWithHistory();
    const answer = deferred<unknown>();
    shell.answer("analyze_audio_file", () => answer.promise);
    const probe = renderWorkspace(new SingleCheckRunner());
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Check Track" }));
    await settle();
    expect(shell.callsOf("analyze_audio_file")).toEqual([{ jobId: "analysis-1700000000123", path: FILE.path }]);
    expect(screen.getByRole("button", { name: "Checking" }).getAttribute("aria-busy")).toBe("true");
    await act(async () => {
      shell.emit("analysis-progress", { jobId: "batch-analysis-1-0-0", progress: 0.9 });
      shell.emit("analysis-progress", { jobId: "analysis-1700000000123", progress: 0.4 });
    });
    expect(screen.getByRole("progressbar", { name: "Analysis progress" }).getAttribute("aria-valuenow")).toBe("40");
    // Open Result and Run Again wait for the running check.
    await act(async () => answer.resolve(stored.analysis));
    await settle();
    expect(screen.getByRole("img", { name: /^Technical readiness \d+\.\d out of 10$/ })).toBeTruthy();
    // The verdict is the news now: the line saying the file loaded is gone from above it.
    expect(screen.queryByText("Audio metadata loaded")).toBeNull();
    expect(probe.completed).toBe(1);
    expect(probe.statuses).toEqual(["Track check started", "Track check complete"]);
    const sent = shell.callsOf("add_analysis_history_entry")[0]?.entry as Record<string, unknown>;
    expect(sent).not.toHaveProperty("id");
    expect(sent.path).toBe(FILE.path);
    const last = probe.snapshots.at(-1);
    expect(last?.historyEntry).toMatchObject({ id: "stored-1", path: FILE.path });
    expect(probe.snapshots.filter(Boolean).map((s) => (s?.historyEntry as AnalysisHistoryEntry).id)).toEqual([
      "analysis-1700000000123",
      "stored-1",
    ]);
    expect(screen.getByText("Result saved to local history")).toBeTruthy();
  });

  it("keeps the single check and a batch run from running at once", async () => {
    const shell = shellWithHistory();
    const analysis = deferred<unknown>();
    shell.answer("plugin:dialog|open", "/music/set");
    shell.answer("scan_audio_folder", {
      folderPath: "/music/set",
      files: [{ path: "/music/set/a.wav", fileName: "a.wav", extension: "wav", fileSizeBytes: 4096 }],
      supportedCount: 1,
      unsupportedCount: 0,
      skippedCount: 0,
      truncated: false,
    });
    shell.answer("inspect_audio_file", wavInfo("/music/set/a.wav"));
    shell.answer("analyze_audio_file", () => analysis.promise);
    renderWorkspace(new SingleCheckRunner());
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Choose Folder" }));
    await settle();
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Check Selected" }));
    await settle();
    expect(screen.getByRole("button", { name: "Check Track" }).hasAttribute("disabled")).toBe(true);
    await act(async () => analysis.resolve(stored.analysis));
    await settle();
    expect(screen.getByText("Saved: 1 · errors: 0 · cancelled: 0")).toBeTruthy();
    // The stored batch entry reaches the history list of the workspace.
    expect(screen.getByText("1 check")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Check Track" }).hasAttribute("disabled")).toBe(false);

    const single = deferred<unknown>();
    shell.answer("analyze_audio_file", () => single.promise);
    fireEvent.click(screen.getByRole("button", { name: "Check Track" }));
    await settle();
    expect(screen.getByRole("button", { name: "Check Selected" }).hasAttribute("disabled")).toBe(true);
    await act(async () => single.resolve(stored.analysis));
    await settle();
  });

  it.each([
    ["a cancelled check", "Audio analysis was cancelled.", "analysis-cancelled", "Analysis cancelled.", "Track check cancelled"],
    ["a corrupt file", "Corrupted audio: bad chunk", "audio-corrupted", "Audio file is corrupted or unreadable.", "Track check failed"],
  ] as const)("shows %s on the message line and stores nothing", async (_label, coreText, kind, shown, status) => {
    const shell = shellWithHistory();
    shell.fail("analyze_audio_file", coreText, kind);
    const probe = renderWorkspace(new SingleCheckRunner());
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Check Track" }));
    await settle();
    expect(screen.getByText(shown)).toBeTruthy();
    expect(probe.statuses.at(-1)).toBe(status);
    expect(shell.callsOf("add_analysis_history_entry")).toHaveLength(0);
    expect(probe.snapshots.filter(Boolean)).toHaveLength(0);
    expect(screen.getByRole("button", { name: "Check Track" })).toBeTruthy();
  });

  it("cancels by the current job id", async () => {
    const shell = shellWithHistory();
    const answer = deferred<unknown>();
    shell.answer("analyze_audio_file", () => answer.promise);
    shell.answer("cancel_audio_analysis", () => {
      answer.reject(new Error("Audio analysis was cancelled."));
      return true;
    });
    const probe = renderWorkspace(new SingleCheckRunner());
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Check Track" }));
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await settle();
    const jobId = shell.callsOf("analyze_audio_file")[0]?.jobId;
    expect(shell.callsOf("cancel_audio_analysis")).toEqual([{ jobId }]);
    expect(probe.statuses).toContain("Cancelling check");
    expect(probe.statuses.at(-1)).toBe("Track check cancelled");
  });

  it("finishes a check after the section was left and shows it on the way back", async () => {
    const shell = shellWithHistory();
    const answer = deferred<unknown>();
    shell.answer("analyze_audio_file", () => answer.promise);
    const runner = new SingleCheckRunner();
    const probe = renderWorkspace(runner);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Check Track" }));
    await settle();
    act(() => probe.setShown(false));
    await act(async () => answer.resolve(stored.analysis));
    await settle();
    expect(probe.completed).toBe(1);
    expect(shell.callsOf("add_analysis_history_entry")).toHaveLength(1);
    expect(probe.statuses).toContain("Track check complete");
    act(() => probe.setShown(true));
    await settle();
    expect(screen.getByRole("img", { name: /out of 10$/ })).toBeTruthy();
  });

  it("opens a stored check, with a missing file, against its target; Run Again stays off for it", async () => {
    const missing = { ...stored, id: "imported", path: "quenbar-report://mix.wav", targetId: "unknown-target" };
    const shell = shellWithHistory([missing]);
    const probe = renderWorkspace(new SingleCheckRunner(), null);
    await settle();
    fireEvent.click(screen.getByText("Check History"));
    expect(await screen.findByRole("alert")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Run Again" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Open Result" }));
    await settle();
    expect(screen.getByRole("img", { name: `Technical readiness ${stored.score.toFixed(1)} out of 10` })).toBeTruthy();
    expect(probe.snapshots.at(-1)).toMatchObject({ path: missing.path, targetId: "streaming" });
    expect(shell.callsOf("analyze_audio_file")).toHaveLength(0);
  });

  it("ignores a snapshot of another file and clears it", async () => {
    shellWithHistory();
    const probe = renderWorkspace(new SingleCheckRunner());
    await settle();
    act(() => probe.select(wavInfo("/music/other.wav")));
    await settle();
    expect(screen.queryByRole("img", { name: /out of 10$/ })).toBeNull();
    expect(screen.getByRole("button", { name: "Check Track" })).toBeTruthy();
  });

  it("deletes and clears only after yes", async () => {
    const shell = shellWithHistory([stored]);
    shell.answer("plugin:dialog|confirm", false);
    shell.answer("delete_analysis_history_entry", []);
    shell.answer("clear_analysis_history", []);
    renderWorkspace(new SingleCheckRunner(), null);
    await settle();
    fireEvent.click(screen.getByText("Check History"));
    fireEvent.click(await screen.findByRole("button", { name: "Delete Result" }));
    fireEvent.click(screen.getByRole("button", { name: "Clear History" }));
    await settle();
    expect(shell.callsOf("plugin:dialog|confirm").map((call) => call.message)).toEqual([
      "Delete this saved result? Project snapshots and audio files will not be affected.",
      "Delete all saved check results? Audio files will not be affected.",
    ]);
    expect(shell.callsOf("delete_analysis_history_entry")).toHaveLength(0);
    expect(shell.callsOf("clear_analysis_history")).toHaveLength(0);
    shell.answer("plugin:dialog|confirm", true);
    fireEvent.click(screen.getByRole("button", { name: "Clear History" }));
    await settle();
    expect(shell.callsOf("clear_analysis_history")).toHaveLength(1);
    expect(screen.getByText("No saved checks yet")).toBeTruthy();
    expect(screen.getByText("Check history cleared")).toBeTruthy();
  });

  it("exports a report with the extension added, and reports a cancelled dialog", async () => {
    const shell = shellWithHistory([stored]);
    shell.answer("plugin:dialog|save", "/reports/mix");
    shell.answer("save_analysis_report", ({ path }: Record<string, unknown>) => path);
    renderWorkspace(new SingleCheckRunner(), null);
    await settle();
    fireEvent.click(screen.getByText("Check History"));
    fireEvent.click(await screen.findByRole("button", { name: "HTML Report" }));
    await settle();
    expect(screen.getByText("Report saved: /reports/mix.html")).toBeTruthy();
    const [options] = shell.callsOf("plugin:dialog|save").map((call) => call.options as Record<string, unknown>);
    expect(options).toMatchObject({ defaultPath: "clean-master-quenbar-report.html", filters: [{ name: "HTML", extensions: ["html"] }] });
    const content = String(shell.callsOf("save_analysis_report")[0]?.content);
    expect(content).not.toContain(stored.path);
    shell.answer("plugin:dialog|save", null);
    fireEvent.click(screen.getByRole("button", { name: "JSON Backup" }));
    await settle();
    expect(screen.getByText("Report export cancelled")).toBeTruthy();
    expect(shell.callsOf("save_analysis_json_report")).toHaveLength(0);
  });

  it.each([
    ["a cancelled dialog", null, undefined, "JSON import cancelled"],
    ["a file that is not a report", "/in/x.json", "[1, 2]", "This file is not a valid Quenbar report"],
    ["a newer report version", "/in/x.json", "{\"reportSchemaVersion\": 2}", "This report version is not supported by the installed Quenbar version"],
  ])("imports nothing from %s", async (_label, chosen, content, message) => {
    const shell = shellWithHistory([stored]);
    shell.answer("plugin:dialog|open", chosen);
    shell.answer("read_analysis_json_report", content ?? "");
    renderWorkspace(new SingleCheckRunner(), null);
    await settle();
    fireEvent.click(screen.getByText("Check History"));
    fireEvent.click(screen.getByRole("button", { name: "Import JSON" }));
    await settle();
    expect(screen.getByText(message)).toBeTruthy();
    expect(shell.callsOf("import_analysis_history_entry")).toHaveLength(0);
    expect(screen.getByText("1 check")).toBeTruthy();
  });
});
