import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../testing/fakeShell";
import cleanEntry from "./fixtures/entry-clean-streaming.json";
import type { AnalysisHistoryEntry } from "./historyTypes";
import { HistoryPanel, type HistoryPanelProps } from "./HistoryPanel";

const stored = cleanEntry.entry as AnalysisHistoryEntry;
const older: AnalysisHistoryEntry = { ...stored, id: "older", score: 6.2, targetId: "club", createdAtMs: stored.createdAtMs - 1 };

function panelProps(props: Partial<HistoryPanelProps>): HistoryPanelProps {
  return {
    history: [stored, older],
    language: "en",
    message: "",
    exportingEntryId: null,
    isImportingReport: false,
    checkRunning: false,
    onClear: vi.fn(),
    onImportJson: vi.fn(),
    onOpen: vi.fn(),
    onRepeat: vi.fn(),
    onDelete: vi.fn(),
    onExportHtml: vi.fn(),
    onExportJson: vi.fn(),
    ...props,
  };
}

function renderPanel(props: Partial<HistoryPanelProps>) {
  const all = panelProps(props);
  render(<HistoryPanel {...all} />);
  return all;
}

const buttons = (name: string) => screen.getAllByRole("button", { name }) as HTMLButtonElement[];

describe("HistoryPanel", () => {
  it("keeps Open Result and Run Again off while a single check runs", () => {
    renderPanel({ checkRunning: true });
    expect(buttons("Open Result").map((button) => button.disabled)).toEqual([true, true]);
    expect(buttons("Run Again").map((button) => button.disabled)).toEqual([true, true]);
  });

  it("locks every export and the import while an export runs", () => {
    renderPanel({ exportingEntryId: stored.id });
    expect((screen.getByRole("button", { name: "Import JSON" }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getAllByText(/^(Exporting|Export)$/).map((summary) => [summary.textContent, summary.getAttribute("aria-disabled")])).toEqual([
      ["Exporting", "true"],
      ["Export", "true"],
    ]);
  });

  it("compares the newest check with the one before it and warns about different targets", () => {
    renderPanel({});
    expect(screen.getByText("The technical readiness score increased.")).toBeTruthy();
    expect(screen.getByText(/Different targets were used/)).toBeTruthy();
    const [from] = screen.getAllByRole("combobox") as HTMLSelectElement[];
    fireEvent.change(from!, { target: { value: stored.id } });
    expect(screen.getByText("Choose two different results to see changes.")).toBeTruthy();
    expect(screen.queryByText("The technical readiness score increased.")).toBeNull();
  });

  it("hands the export choice with the entry's own previous check", () => {
    const sameTarget = { ...older, targetId: stored.targetId, path: stored.path };
    const props = renderPanel({ history: [stored, sameTarget] });
    fireEvent.click(screen.getAllByRole("checkbox")[0]!);
    fireEvent.click(screen.getAllByRole("button", { name: "HTML Report" })[0]!);
    expect(props.onExportHtml).toHaveBeenCalledWith(stored, sameTarget, true);
    fireEvent.click(screen.getAllByRole("button", { name: "JSON Backup" })[1]!);
    expect(props.onExportJson).toHaveBeenCalledWith(sameTarget, false);
  });
});

describe("HistoryPanel path availability", () => {
  const at = (id: string, path: string): AnalysisHistoryEntry => ({ ...stored, id, path, fileName: id });
  const settle = () => act(async () => undefined);
  const missing = () =>
    Array.from(document.querySelectorAll(".analysis-history-entry[data-missing='true'] strong")).map((name) => name.textContent);

  afterEach(() => {
    delete (window as { webkit?: unknown }).webkit;
  });

  it("asks about new paths and missing ones only, so a growing list is not checked whole each time", async () => {
    const shell = installFakeShell();
    const gone = new Set(["/mix/b.wav"]);
    shell.answer("check_analysis_history_paths", ({ paths }: Record<string, unknown>) =>
      (paths as string[]).map((path) => ({ path, available: !gone.has(path) })),
    );
    const asked = () => shell.callsOf("check_analysis_history_paths").map((args) => args.paths);
    const a = at("a", "/mix/a.wav");
    const b = at("b", "/mix/b.wav");
    const { rerender } = render(<HistoryPanel {...panelProps({ history: [a, b] })} />);
    await settle();
    expect(asked()).toEqual([["/mix/a.wav", "/mix/b.wav"]]);
    expect(missing()).toEqual(["b"]);

    // A new check of a third file, then of the first again: the missing file is asked about each
    // time and shows once it is back.
    const c = at("c", "/mix/c.wav");
    rerender(<HistoryPanel {...panelProps({ history: [c, a, b] })} />);
    await settle();
    gone.clear();
    rerender(<HistoryPanel {...panelProps({ history: [at("a2", "/mix/a.wav"), c, a, b] })} />);
    await settle();
    expect(asked().slice(1)).toEqual([["/mix/c.wav", "/mix/b.wav"], ["/mix/b.wav"]]);
    expect(missing()).toEqual([]);

    // Every path answered present: a deletion asks nothing.
    rerender(<HistoryPanel {...panelProps({ history: [c, a, b] })} />);
    await settle();
    expect(asked()).toHaveLength(3);
  });

  it("forgets every answer after a failed check or an empty list, and asks about the whole list again", async () => {
    const shell = installFakeShell();
    const answerAll = () =>
      shell.answer("check_analysis_history_paths", ({ paths }: Record<string, unknown>) =>
        (paths as string[]).map((path) => ({ path, available: path !== "/mix/b.wav" })),
      );
    answerAll();
    const a = at("a", "/mix/a.wav");
    const b = at("b", "/mix/b.wav");
    const { rerender } = render(<HistoryPanel {...panelProps({ history: [a, b] })} />);
    await settle();
    expect(missing()).toEqual(["b"]);

    shell.fail("check_analysis_history_paths", "Too many history paths to check. Maximum: 100.");
    rerender(<HistoryPanel {...panelProps({ history: [at("c", "/mix/c.wav"), a, b] })} />);
    await settle();
    expect(missing()).toEqual([]);

    answerAll();
    rerender(<HistoryPanel {...panelProps({ history: [a, b] })} />);
    await settle();
    rerender(<HistoryPanel {...panelProps({ history: [] })} />);
    await settle();
    rerender(<HistoryPanel {...panelProps({ history: [a] })} />);
    await settle();
    expect(shell.callsOf("check_analysis_history_paths").map((args) => args.paths)).toEqual([
      ["/mix/a.wav", "/mix/b.wav"],
      ["/mix/c.wav", "/mix/b.wav"],
      ["/mix/a.wav", "/mix/b.wav"],
      ["/mix/a.wav"],
    ]);
    expect(missing()).toEqual([]);
  });
});
