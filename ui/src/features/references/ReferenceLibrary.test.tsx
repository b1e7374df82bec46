import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../../testing/fakeShell";
import { wavInfo } from "../../testing/fixtures";
import { ReferenceLibrary } from "./ReferenceLibrary";
import type { ReferenceEntry } from "../../records/references";
import { renderInLanguage } from "../../testing/renderInLanguage";

function entry(id: string, title: string, updatedAtMs = 1): ReferenceEntry {
  const path = `/refs/${id}.wav`;
  return {
    id,
    path,
    fileName: `${id}.wav`,
    title,
    artist: "",
    tags: ["pop"],
    comment: "",
    file: wavInfo(path),
    analysis: null,
    addedAtMs: 1,
    updatedAtMs,
  };
}

const ANALYSIS = { integratedLufs: -9 };

function libraryShell(initial: ReferenceEntry[], missing: string[] = []): FakeShell {
  const shell = installFakeShell();
  shell.answer("load_references", initial);
  shell.answer("check_reference_paths", ({ paths }: Record<string, unknown>) =>
    (paths as string[]).map((path) => ({ path, available: !missing.includes(path) })),
  );
  shell.answer("inspect_audio_file", ({ path }: Record<string, unknown>) => wavInfo(path as string));
  shell.answer("analyze_audio_file", ANALYSIS);
  return shell;
}

function renderLibrary() {
  const statuses: string[] = [];
  const loads: string[] = [];
  renderInLanguage(
    <ReferenceLibrary
      disabled={false}
      onLoadReference={(path) => loads.push(path)}
      onStatusChange={(text) => statuses.push(text)}
    />,
  );
  return { statuses, loads };
}

const settle = async () => {
  for (let i = 0; i < 6; i += 1) {
    await act(async () => undefined);
  }
};
const messageTone = () => document.querySelector(".reference-library .tool-message")?.getAttribute("data-tone");
const row = (title: string) =>
  screen.getByText(title, { selector: "strong" }).closest("details.reference-library-entry") as HTMLElement;

describe("ReferenceLibrary", { timeout: 30_000 }, () => {
  it("adds a picked file: inspected, titled from its name, analysed, stored with the parsed tags", async () => {
    const shell = libraryShell([]);
    shell.answer("plugin:dialog|open", "/refs/Night Drive.final.wav");
    shell.answer("add_reference_entry", ({ entry: added }: Record<string, unknown>) => [
      { ...(added as object), id: "reference-1", addedAtMs: 2, updatedAtMs: 2 },
    ]);
    const { statuses } = renderLibrary();
    await settle();
    expect(screen.getByText("No saved references yet.")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Add reference" }));
    await settle();
    const title = screen.getByLabelText("Title") as HTMLInputElement;
    expect(title.value).toBe("Night Drive.final");
    fireEvent.change(screen.getByLabelText("Tags"), { target: { value: "Pop, pop, , Vocal" } });
    fireEvent.click(screen.getByRole("button", { name: "Analyze and save" }));
    await settle();

    expect(shell.callsOf("analyze_audio_file")[0]).toEqual({
      jobId: expect.stringMatching(/^reference-\d+-[0-9a-f]+$/),
      path: "/refs/Night Drive.final.wav",
    });
    expect(shell.callsOf("add_reference_entry")[0]?.entry).toEqual({
      path: "/refs/Night Drive.final.wav",
      fileName: "Night Drive.final.wav",
      title: "Night Drive.final",
      artist: "",
      tags: ["Pop", "Vocal"],
      comment: "",
      file: wavInfo("/refs/Night Drive.final.wav"),
      analysis: ANALYSIS,
    });
    expect(statuses).toEqual(["Analyzing reference locally", "Reference added"]);
    expect(messageTone()).toBe("success");
    expect(screen.queryByRole("button", { name: "Analyze and save" })).toBeNull();
    expect(screen.getByText("1 saved")).toBeTruthy();
  });

  it("keeps the form and its values when the core refuses the entry", async () => {
    const shell = libraryShell([]);
    shell.answer("plugin:dialog|open", "/refs/a.wav");
    shell.fail("add_reference_entry", "A reference entry already uses this file: /refs/a.wav");
    const { statuses } = renderLibrary();
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Add reference" }));
    await settle();
    fireEvent.change(screen.getByLabelText("Artist"), { target: { value: "Someone" } });
    fireEvent.click(screen.getByRole("button", { name: "Analyze and save" }));
    await settle();
    expect(statuses.at(-1)).toBe("A reference entry already uses this file: /refs/a.wav");
    expect(messageTone()).toBe("danger");
    expect((screen.getByLabelText("Artist") as HTMLInputElement).value).toBe("Someone");
    expect((screen.getByRole("button", { name: "Analyze and save" }) as HTMLButtonElement).disabled).toBe(false);

    fireEvent.change(screen.getByLabelText("Title"), { target: { value: "   " } });
    expect((screen.getByRole("button", { name: "Analyze and save" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("marks a missing file, keeps its locate and remove, and loads an available one into B", async () => {
    libraryShell([entry("gone", "Gone"), entry("here", "Here")], ["/refs/gone.wav"]);
    const { loads } = renderLibrary();
    await settle();
    const gone = row("Gone");
    expect(gone.getAttribute("data-missing")).toBe("true");
    expect(within(gone).getByText("File moved or deleted")).toBeTruthy();
    const enabled = (element: HTMLElement, name: string) =>
      !(within(element).getByRole("button", { name }) as HTMLButtonElement).disabled;
    expect(
      ["Load in B", "Show in folder", "Locate file", "Remove"].map((name) => enabled(gone, name)),
    ).toEqual([false, false, true, true]);
    fireEvent.click(within(row("Here")).getByRole("button", { name: "Load in B" }));
    expect(loads).toEqual(["/refs/here.wav"]);
  });

  it("removes only after yes", async () => {
    const shell = libraryShell([entry("one", "One")]);
    shell.answer("delete_reference_entry", []);
    const confirm = vi.fn(() => false);
    shell.answer("plugin:dialog|confirm", confirm);
    const { statuses } = renderLibrary();
    await settle();
    fireEvent.click(within(row("One")).getByRole("button", { name: "Remove" }));
    await settle();
    expect(confirm).toHaveBeenCalledWith({
      message: "Remove “One” from the library? The audio file will not be deleted.",
    });
    expect(shell.callsOf("delete_reference_entry")).toEqual([]);

    confirm.mockReturnValue(true);
    fireEvent.click(within(row("One")).getByRole("button", { name: "Remove" }));
    await settle();
    expect(shell.callsOf("delete_reference_entry")).toEqual([{ referenceId: "one" }]);
    expect(statuses.at(-1)).toBe("Reference removed from the library");
    expect(screen.getByText("No saved references yet.")).toBeTruthy();
  });

  it("keeps a row's unsaved typing when another row is saved, and searches without losing the count", async () => {
    const shell = libraryShell([entry("a", "Alpha"), entry("b", "Beta")]);
    shell.answer("update_reference_entry", (args: Record<string, unknown>) => [
      { ...entry("b", args.title as string, 5), tags: args.tags as string[] },
      entry("a", "Alpha"),
    ]);
    renderLibrary();
    await settle();
    const alphaTitle = within(row("Alpha")).getByLabelText("Title") as HTMLInputElement;
    fireEvent.change(alphaTitle, { target: { value: "Alpha (typing)" } });
    const beta = row("Beta");
    fireEvent.change(within(beta).getByLabelText("Title"), { target: { value: "Beta 2" } });
    fireEvent.change(within(beta).getByLabelText("Tags"), { target: { value: "Rock, rock" } });
    fireEvent.click(within(beta).getByRole("button", { name: "Save changes" }));
    await settle();

    expect(shell.callsOf("update_reference_entry")).toEqual([
      { referenceId: "b", title: "Beta 2", artist: "", tags: ["Rock"], comment: "" },
    ]);
    expect((within(row("Alpha")).getByLabelText("Title") as HTMLInputElement).value).toBe("Alpha (typing)");
    expect((within(row("Beta 2")).getByLabelText("Tags") as HTMLInputElement).value).toBe("Rock");

    fireEvent.change(screen.getByLabelText("Search references"), { target: { value: "nothing like it" } });
    expect(screen.getByText("No references match this search.")).toBeTruthy();
    expect(screen.getByText("2 saved")).toBeTruthy();
  });
});
