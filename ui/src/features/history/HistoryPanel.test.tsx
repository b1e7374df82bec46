import { fireEvent, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import cleanEntry from "./fixtures/entry-clean-streaming.json";
import type { AnalysisHistoryEntry } from "../../records/history";
import { HistoryPanel, type HistoryPanelProps } from "./HistoryPanel";
import { renderInLanguage } from "../../testing/renderInLanguage";

const stored = cleanEntry.entry as AnalysisHistoryEntry;
const older: AnalysisHistoryEntry = { ...stored, id: "older", score: 6.2, targetId: "club", createdAtMs: stored.createdAtMs - 1 };

function panelProps(props: Partial<HistoryPanelProps>): HistoryPanelProps {
  return {
    history: [stored, older],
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
  renderInLanguage(<HistoryPanel {...all} />);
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

  it("follows each new check with the default pair until the user picks one", () => {
    const checks = (...ids: string[]) => ids.map((id, index) => ({ ...stored, id, createdAtMs: stored.createdAtMs - index }));
    const props = panelProps({});
    const { rerender } = renderInLanguage(<HistoryPanel {...props} history={checks("b", "a")} />);
    const chosen = () => (screen.getAllByRole("combobox") as HTMLSelectElement[]).slice(0, 2).map((select) => select.value);
    expect(chosen()).toEqual(["a", "b"]);
    rerender(<HistoryPanel {...props} history={checks("c", "b", "a")} />);
    expect(chosen()).toEqual(["b", "c"]);
    rerender(<HistoryPanel {...props} history={checks("d", "c", "b", "a")} />);
    expect(chosen()).toEqual(["c", "d"]);

    fireEvent.change(screen.getAllByRole("combobox")[0]!, { target: { value: "a" } });
    rerender(<HistoryPanel {...props} history={checks("e", "d", "c", "b", "a")} />);
    // The picked side holds; the side left alone still follows the newest check.
    expect(chosen()).toEqual(["a", "e"]);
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
