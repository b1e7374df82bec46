import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { deferred, installFakeShell } from "../../testing/fakeShell";
import { installFakeEngine } from "../../testing/fakePlaybackEngine";
import { wavInfo } from "../../testing/fixtures";
import { bothLoaded, playerCalls, renderCompare, settleFully, stage } from "../../testing/compareHarness";

afterEach(() => {
  vi.useRealTimers();
});

describe("CompareWorkspace", { timeout: 30_000 }, () => {
  it("loads the selected file into A: inspect, recent, current, load; the same selection again loads nothing", async () => {
    const shell = installFakeShell();
    installFakeEngine(shell);
    const probe = renderCompare({ selected: wavInfo("/music/mix.wav") });
    await settleFully();

    expect(playerCalls(shell)).toEqual([
      "get_playback_state",
      "inspect_audio_file",
      "add_recent_file",
      "open_recent_file",
      "load_playback_slot",
    ]);
    expect(shell.callsOf("load_playback_slot")).toEqual([{ slot: "a", path: "/music/mix.wav" }]);
    expect(probe.statuses).toContain("Your Track loaded");
    expect(probe.selected.map((info) => info.path)).toEqual(["/music/mix.wav"]);
    expect(screen.getByText("1/2 files ready")).toBeTruthy();

    act(() => probe.setShown(false));
    act(() => probe.setShown(true));
    await settleFully();
    expect(shell.callsOf("load_playback_slot")).toHaveLength(1);
    expect(stage()).toBe("setup");
    // Shown again with A still in the engine: the prompt asks for B, not for A.
    expect(document.querySelector(".compare-setup-footer .compare-status")?.textContent).toBe(
      "File A is ready: now choose file B",
    );
  });

  it("switches to B when a file lands there while the active slot A is empty", async () => {
    const shell = installFakeShell();
    const engine = installFakeEngine(shell);
    shell.answer("plugin:dialog|open", "/refs/ref.wav");
    renderCompare();
    await settleFully();
    fireEvent.click(screen.getByRole("button", { name: "Choose Reference" }));
    await settleFully();

    expect(playerCalls(shell).slice(-4)).toEqual([
      "inspect_audio_file",
      "add_recent_file",
      "load_playback_slot",
      "select_playback_slot",
    ]);
    expect(shell.callsOf("open_recent_file")).toEqual([]);
    expect(engine.state.activeSlot).toBe("b");
  });

  it.each([
    ["a distinct reference", "/refs/ref.wav", ["load_playback_slot", "load_playback_slot", "select_playback_slot"]],
    ["the track as its own reference", "/music/mix.wav", ["clear_playback_slot", "load_playback_slot", "select_playback_slot"]],
    ["no reference", null, ["clear_playback_slot", "load_playback_slot", "select_playback_slot"]],
  ])("opens a project's request with %s", async (_, referencePath, commands) => {
    const shell = installFakeShell();
    installFakeEngine(shell);
    const probe = renderCompare({
      selected: wavInfo("/music/other.wav"),
      request: { trackPath: "/music/mix.wav", referencePath, mode: "masters" },
    });
    await settleFully();

    const engineCommands = playerCalls(shell).filter((cmd) => /playback_slot$/.test(cmd));
    expect(engineCommands).toEqual(commands);
    expect(shell.callsOf("load_playback_slot")[0]).toEqual({ slot: "a", path: "/music/mix.wav" });
    expect(probe.statuses.at(-1)).toBe("Project version ready in Compare: mix.wav");
    expect(document.querySelector(".reference-player")?.getAttribute("data-mode")).toBe("masters");
    // The request's track became the selected file; the earlier selection was not loaded.
    expect(shell.callsOf("inspect_audio_file").map((args) => args.path)).not.toContain("/music/other.wav");
  });

  it("acts on a project's request once: shown again, it loads the file chosen since", async () => {
    const { shell, probe } = await bothLoaded();
    act(() => probe.setShown(false));
    act(() => probe.select(wavInfo("/music/new.wav")));
    act(() => probe.setShown(true));
    await settleFully();

    expect(shell.callsOf("load_playback_slot")).toEqual([
      { slot: "a", path: "/music/mix.wav" },
      { slot: "b", path: "/refs/ref.wav" },
      { slot: "a", path: "/music/new.wav" },
    ]);
  });

  it("shows a corrupted reference as its status, keeps the setup stage and offers Replace", async () => {
    const shell = installFakeShell();
    installFakeEngine(shell, { "/refs/broken.wav": { corrupted: true } });
    const probe = renderCompare({
      request: { trackPath: "/music/mix.wav", referencePath: "/refs/broken.wav", mode: "reference" },
    });
    await settleFully();

    expect(probe.statuses).toContain("Reference corrupted");
    expect(probe.statuses).not.toContain("Project version ready in Compare: mix.wav");
    expect(stage()).toBe("setup");
    const picker = document.querySelector<HTMLElement>(".reference-file-picker[data-slot=b]");
    expect(picker?.textContent).toContain("broken.wav");
    expect(within(picker as HTMLElement).getByRole("button", { name: "Replace" })).toBeTruthy();
    expect(within(picker as HTMLElement).getByRole("alert").textContent).toBe("Audio file is corrupted or unreadable.");
  });

  it("shows only the newest load of a slot when an older one answers later", async () => {
    const shell = installFakeShell();
    const engine = installFakeEngine(shell);
    const first = deferred<unknown>();
    const inspect = vi.fn(({ path }: Record<string, unknown>) =>
      path === "/music/old.wav" ? first.promise : wavInfo(path as string),
    );
    shell.answer("inspect_audio_file", inspect);
    const probe = renderCompare({ selected: wavInfo("/music/old.wav") });
    await settleFully();
    probe.request({ trackPath: "/music/new.wav", referencePath: "/refs/ref.wav", mode: "reference" });
    await settleFully();
    first.resolve(wavInfo("/music/old.wav"));
    await settleFully();

    expect(shell.callsOf("load_playback_slot").map((args) => args.path)).toEqual(["/music/new.wav", "/refs/ref.wav"]);
    expect(engine.state.slots.a.loadedPath).toBe("/music/new.wav");
    expect(probe.statuses).not.toContain("Your Track load failed");
    expect(probe.selected.map((info) => info.path)).toEqual(["/music/new.wav"]);
  });
});
