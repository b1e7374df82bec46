import { act, fireEvent, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../testing/fakeShell";
import { wavInfo } from "../../testing/fixtures";
import { RecentTracksPanel } from "./RecentTracksPanel";
import { fileNameOfPath } from "./recentFilesClient";
import { renderInLanguage } from "../../testing/renderInLanguage";

const recent = (count: number) =>
  Array.from({ length: count }, (_, index) => ({ path: `/music/track-${index}.wav`, addedAtMs: 100 - index }));

function renderPanel(revision = 0) {
  const onAudioInfoChange = vi.fn();
  const onStatusChange = vi.fn();
  const view = renderInLanguage(
    <RecentTracksPanel revision={revision} onAudioInfoChange={onAudioInfoChange} onStatusChange={onStatusChange} />,
  );
  return { onAudioInfoChange, onStatusChange, view };
}

describe("RecentTracksPanel", () => {
  it("shows the first four recent files with their names and full paths", async () => {
    installFakeShell().answer("load_recent_files", recent(7));
    renderPanel();
    const buttons = await screen.findAllByRole("button");
    expect(buttons.map((button) => button.textContent)).toEqual([0, 1, 2, 3].map((i) => `track-${i}.wavOpen for check`));
    expect(buttons[0]?.title).toBe("/music/track-0.wav");
    expect(screen.getByRole("heading", { name: "Recent tracks" })).toBeTruthy();
  });

  it.each([
    ["an empty list", (shell: ReturnType<typeof installFakeShell>) => shell.answer("load_recent_files", [])],
    ["a failed load", (shell: ReturnType<typeof installFakeShell>) => shell.fail("load_recent_files", "Storage I/O error: x")],
  ])("renders nothing for %s", async (_label, arrange) => {
    arrange(installFakeShell());
    const { view } = renderPanel();
    await act(async () => undefined);
    expect(view.container.innerHTML).toBe("");
  });

  it("reloads when the revision changes", async () => {
    const shell = installFakeShell();
    shell.answer("load_recent_files", recent(1));
    const { view } = renderPanel(0);
    await screen.findByRole("button");
    view.rerender(<RecentTracksPanel revision={1} onAudioInfoChange={vi.fn()} onStatusChange={vi.fn()} />);
    await act(async () => undefined);
    expect(shell.callsOf("load_recent_files")).toHaveLength(2);
  });

  it("opens an entry: inspect, then the session with the inspected path, then the shell", async () => {
    const shell = installFakeShell();
    shell.answer("load_recent_files", recent(2));
    shell.answer("inspect_audio_file", wavInfo("/music/track-1.wav"));
    shell.answer("open_recent_file", { activePath: "/music/track-1.wav" });
    const { onAudioInfoChange, onStatusChange } = renderPanel();
    fireEvent.click(await screen.findByText("track-1.wav"));
    await act(async () => undefined);
    expect(shell.calls.slice(1).map((call) => [call.cmd, call.args])).toEqual([
      ["inspect_audio_file", { path: "/music/track-1.wav" }],
      ["open_recent_file", { path: "/music/track-1.wav" }],
    ]);
    expect(onAudioInfoChange).toHaveBeenCalledWith(wavInfo("/music/track-1.wav"));
    expect(onStatusChange).toHaveBeenCalledWith("Recent file opened");
  });

  it("reports a moved file with the mapped text and selects nothing", async () => {
    const shell = installFakeShell();
    shell.answer("load_recent_files", recent(1));
    shell.fail("inspect_audio_file", "Audio file is unavailable or was moved: /music/track-0.wav");
    const { onAudioInfoChange, onStatusChange } = renderPanel();
    const button = await screen.findByRole("button");
    fireEvent.click(button);
    expect((button as HTMLButtonElement).disabled).toBe(true);
    await act(async () => undefined);
    expect(onStatusChange).toHaveBeenCalledWith("File is unavailable or was moved.");
    expect(onAudioInfoChange).not.toHaveBeenCalled();
    expect((button as HTMLButtonElement).disabled).toBe(false);
  });
});

describe("fileNameOfPath", () => {
  it.each([
    ["/a/b/mix.wav", "mix.wav"],
    ["C:\\music\\mix.wav", "mix.wav"],
    ["/a/b/", "/a/b/"],
    ["mix.wav", "mix.wav"],
  ])("%s", (path, name) => {
    expect(fileNameOfPath(path)).toBe(name);
  });
});
