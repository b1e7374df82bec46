import { act, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CommandFailure } from "../../i18n/commandError";
import { installFakeShell } from "../../testing/fakeShell";
import { ExportNameBuilder } from "./ExportNameBuilder";
import { renderInLanguage } from "../../testing/renderInLanguage";

const settle = async () => {
  for (let index = 0; index < 4; index += 1) {
    await act(async () => undefined);
  }
};
// The destination check waits for typing to pause; fake timers move that clock only when the test
// says, so a slow machine cannot let it run early or late.
const wait = async (ms: number) => {
  await act(() => vi.advanceTimersByTimeAsync(ms));
  await settle();
};
const status = () => document.querySelector(".export-name-builder .tool-status")?.textContent;
const indicator = () => document.querySelector("[data-testid=export-name-indicator]")?.textContent;
// The destination check's answer for a name beside the chosen file in /music, taken where `taken` says.
const destinationIn =
  (taken: (fileName: string) => boolean) =>
  ({ sourcePath, fileName }: Record<string, unknown>) => ({
    sourcePath,
    destinationPath: `/music/${String(fileName)}`,
    conflict: taken(String(fileName)),
    samePath: false,
  });

describe("ExportNameBuilder", { timeout: 30_000 }, () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("checks the name next to the chosen file, shows a conflict, and renames only after a yes", async () => {
    const shell = installFakeShell();
    let taken = true;
    shell.answer("plugin:dialog|open", "/music/take 3.wav");
    shell.answer("check_export_name_destination", destinationIn(() => taken));
    shell.answer("plugin:dialog|confirm", true);
    shell.answer("rename_export_file", ({ fileName }: Record<string, unknown>) => `/music/${String(fileName)}`);
    renderInLanguage(<ExportNameBuilder onStatusChange={() => undefined} />);

    fireEvent.click(screen.getByRole("button", { name: "Choose Source File" }));
    await settle();
    expect(status()).toBe("Selected: take 3.wav");
    expect(screen.getByTestId("export-name-preview").textContent).toBe("take 3.wav");
    expect(indicator()).toBe("Checking the destination name");
    await wait(250);
    expect(indicator()).toBe("A file with this name already exists. Nothing was overwritten.");
    fireEvent.click(screen.getByRole("checkbox"));
    const renameButton = screen.getByRole("button", { name: "Rename File" });
    expect(renameButton.hasAttribute("disabled")).toBe(true);

    taken = false;
    fireEvent.change(screen.getByRole("textbox", { name: "Version" }), { target: { value: "Final" } });
    await wait(250);
    expect(indicator()).toBe("The destination name is available");
    fireEvent.click(renameButton);
    await settle();
    expect(shell.callsOf("plugin:dialog|confirm")[0]?.message).toBe(
      "Rename “take 3.wav” to “take 3 - Final.wav”? The audio data will not be changed.",
    );
    expect(shell.callsOf("rename_export_file")).toEqual([{ sourcePath: "/music/take 3.wav", fileName: "take 3 - Final.wav" }]);
    expect(status()).toBe("Renamed to take 3 - Final.wav");
    expect((screen.getByRole("checkbox") as HTMLInputElement).checked).toBe(false);
  });

  it.each([
    // The name was free when checked and taken by the time of the rename; the kind decides, not the wording.
    ["a file that appeared meanwhile", new CommandFailure("Something is already at that name.", "file-conflict"),
      "A file with this name already exists. Nothing was overwritten."],
    ["any other refusal", new CommandFailure("Destination file already exists? no: rename failed.", "rename-failed"),
      "Could not rename the file."],
  ])("tells a rename refused for %s by its kind", async (_label, failure, expected) => {
    const shell = installFakeShell();
    shell.answer("plugin:dialog|open", "/music/take 3.wav");
    shell.answer("check_export_name_destination", destinationIn(() => false));
    shell.answer("plugin:dialog|confirm", true);
    shell.answer("rename_export_file", () => {
      throw failure;
    });
    renderInLanguage(<ExportNameBuilder onStatusChange={() => undefined} />);
    fireEvent.change(screen.getByRole("textbox", { name: "Version" }), { target: { value: "Final" } });
    fireEvent.click(screen.getByRole("button", { name: "Choose Source File" }));
    await settle();
    fireEvent.click(screen.getByRole("checkbox"));
    await wait(250);
    expect(indicator()).toBe("The destination name is available");
    fireEvent.click(screen.getByRole("button", { name: "Rename File" }));
    await settle();
    expect(shell.callsOf("rename_export_file")).toHaveLength(1);
    expect(status()).toBe(expected);
  });

  it("shows a verdict only for the name on screen as the disk last answered", async () => {
    const shell = installFakeShell();
    const disk = new Set(["take 3.wav"]);
    shell.answer("plugin:dialog|open", "/music/take 3.wav");
    shell.answer("check_export_name_destination", (args: Record<string, unknown>) => {
      if (!disk.has("take 3.wav")) {
        throw new CommandFailure("Source file is unavailable or was moved.", "file-unavailable");
      }
      return destinationIn((fileName) => disk.has(fileName))(args);
    });
    renderInLanguage(<ExportNameBuilder onStatusChange={() => undefined} />);
    const version = screen.getByRole("textbox", { name: "Version" });
    const renameButton = screen.getByRole("button", { name: "Rename File" });
    fireEvent.change(version, { target: { value: "Final" } });
    fireEvent.click(screen.getByRole("button", { name: "Choose Source File" }));
    await settle();
    fireEvent.click(screen.getByRole("checkbox"));
    await wait(250);
    expect(indicator()).toBe("The destination name is available");
    expect(renameButton.hasAttribute("disabled")).toBe(false);

    // The same file chosen again after the name was taken: its disk is asked again, not trusted.
    disk.add("take 3 - Final.wav");
    fireEvent.click(screen.getByRole("button", { name: "Choose Source File" }));
    await settle();
    expect(indicator()).toBe("Checking the destination name");
    await wait(250);
    expect(indicator()).toBe("A file with this name already exists. Nothing was overwritten.");
    expect(shell.callsOf("check_export_name_destination")).toHaveLength(2);

    // A check that fails says nothing about the name; the error is the status line's, and no rename.
    disk.delete("take 3.wav");
    fireEvent.change(version, { target: { value: "Final 2" } });
    fireEvent.click(screen.getByRole("checkbox"));
    await wait(250);
    expect(indicator()).toBeUndefined();
    expect(status()).toBe("File is unavailable or was moved.");
    expect(renameButton.hasAttribute("disabled")).toBe(true);
  });

  it("blocks the rename for a BPM outside 20 to 400 and leaves it out of the name", async () => {
    installFakeShell();
    renderInLanguage(<ExportNameBuilder onStatusChange={() => undefined} />, "ru");
    fireEvent.change(screen.getByRole("spinbutton", { name: "BPM" }), { target: { value: "19.6" } });
    expect(screen.getByRole("alert").textContent).toBe("Оставьте BPM пустым или укажите значение от 20 до 400.");
    expect(screen.getByTestId("export-name-preview").textContent).toBe("Без названия.wav");
    fireEvent.change(screen.getByRole("spinbutton", { name: "BPM" }), { target: { value: "124.4" } });
    expect(screen.getByTestId("export-name-preview").textContent).toBe("124 BPM.wav");
  });

  it("offers Master only as a placeholder and stops asking for details once they are filled", () => {
    installFakeShell();
    renderInLanguage(<ExportNameBuilder onStatusChange={() => undefined} />);
    const field = (name: string) => screen.getByRole("textbox", { name });
    expect(status()).toBe("Fill in the details to build a name");
    expect((field("Version") as HTMLInputElement).value).toBe("");
    expect(field("Version").getAttribute("placeholder")).toBe("Master");
    fireEvent.change(field("Artist"), { target: { value: "Mira" } });
    fireEvent.change(field("Track title"), { target: { value: "Night Drive" } });
    fireEvent.change(field("Version"), { target: { value: "v4" } });
    expect(screen.getByTestId("export-name-preview").textContent).toBe("Mira - Night Drive - v4.wav");
    expect(status()).toBe("The name is ready to copy");
    fireEvent.change(field("Artist"), { target: { value: " " } });
    expect(status()).toBe("Fill in the details to build a name");
  });
});
