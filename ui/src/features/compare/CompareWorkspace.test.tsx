import { act, fireEvent, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { CommandFailure } from "../../i18n/commandError";
import { deferred, installFakeShell, type FakeShell } from "../../testing/fakeShell";
import { installFakeEngine, type FakeEngine } from "../../testing/fakePlaybackEngine";
import { wavInfo } from "../../testing/fixtures";
import { createIntentStore, IntentContext, type IntentOf } from "../../sections/intents";
import type { AudioFileInfo } from "../../records/audio";
import type { ReferencePlayerSettings } from "../settings/settingsClient";
import { CompareWorkspace } from "./CompareWorkspace";
import { renderInLanguage } from "../../testing/renderInLanguage";

const DEFAULT_SETTINGS: ReferencePlayerSettings = { trackAVolume: 1, referenceBVolume: 1, loudnessMatchEnabled: false };

type CompareRequest = Omit<IntentOf<"open-in-compare">, "kind">;

interface Probe {
  statuses: string[];
  selected: AudioFileInfo[];
  changes: ReferencePlayerSettings[];
  commits: Partial<ReferencePlayerSettings>[];
  request: (request: CompareRequest) => void;
  select: (info: AudioFileInfo | null) => void;
  setShown: (shown: boolean) => void;
  setKeyboard: (enabled: boolean) => void;
}

function renderCompare(
  options: {
    selected?: AudioFileInfo | null;
    request?: CompareRequest;
    settings?: ReferencePlayerSettings;
  } = {},
) {
  const probe: Probe = {
    statuses: [],
    selected: [],
    changes: [],
    commits: [],
    request: () => undefined,
    select: () => undefined,
    setShown: () => undefined,
    setKeyboard: () => undefined,
  };
  // A request given up front was raised before the view mounted.
  const intents = createIntentStore();
  if (options.request !== undefined) {
    intents.dispatch({ kind: "open-in-compare", ...options.request });
  }
  probe.request = (request) => act(() => intents.dispatch({ kind: "open-in-compare", ...request }));
  function Shell() {
    const [selected, setSelected] = useState<AudioFileInfo | null>(options.selected ?? null);
    const [settings, setSettings] = useState<ReferencePlayerSettings>(options.settings ?? DEFAULT_SETTINGS);
    const [shown, setShown] = useState(true);
    const [keyboard, setKeyboard] = useState(true);
    probe.select = setSelected;
    probe.setShown = setShown;
    probe.setKeyboard = setKeyboard;
    return shown ? (
      <CompareWorkspace
        selectedAudioInfo={selected}
        referencePlayerSettings={settings}
        showTechnicalDetailsByDefault={true}
        isKeyboardEnabled={keyboard}
        onAudioInfoChange={(info) => {
          probe.selected.push(info);
          setSelected(info);
        }}
        onReferencePlayerSettingsChange={(next) => {
          probe.changes.push(next);
          setSettings(next);
        }}
        onReferencePlayerSettingsCommit={(partial) => probe.commits.push(partial)}
        onStatusChange={(text) => probe.statuses.push(text)}
      />
    ) : null;
  }
  renderInLanguage(
    <IntentContext.Provider value={intents}>
      <Shell />
    </IntentContext.Provider>,
  );
  return probe;
}

const settle = () => act(async () => undefined);

async function settleFully() {
  for (let i = 0; i < 12; i += 1) {
    await settle();
  }
}

/** The core's commands in the order the view sent them, without the settings application. */
function playerCalls(shell: FakeShell): string[] {
  return shell.calls
    .map((call) => call.cmd)
    .filter(
      (cmd) =>
        !cmd.startsWith("plugin:") &&
        !["set_playback_slot_volume", "set_playback_loudness_match_enabled", "load_references"].includes(cmd),
    );
}

function stage(): string | null {
  return document.querySelector(".reference-player")?.getAttribute("data-stage") ?? null;
}

async function bothLoaded(files: FakeEngine["files"] = {}) {
  const shell = installFakeShell();
  const engine = installFakeEngine(shell, files);
  const probe = renderCompare({
    request: { trackPath: "/music/mix.wav", referencePath: "/refs/ref.wav", mode: "reference" },
  });
  await settleFully();
  expect(stage()).toBe("workspace");
  return { shell, engine, probe };
}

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

  it("applies the saved settings once, in order, and saves what the engine answers to a change", async () => {
    const shell = installFakeShell();
    installFakeEngine(shell, { "/music/mix.wav": { lufs: -9 }, "/refs/ref.wav": { lufs: -14 } });
    const probe = renderCompare({
      request: { trackPath: "/music/mix.wav", referencePath: "/refs/ref.wav", mode: "reference" },
      settings: { trackAVolume: 0.8, referenceBVolume: 1.2, loudnessMatchEnabled: false },
    });
    await settleFully();
    const settingCalls = () =>
      shell.calls.filter((call) => call.cmd.startsWith("set_playback")).map((call) => [call.cmd, call.args]);
    expect(settingCalls()).toEqual([
      ["set_playback_slot_volume", { slot: "a", volume: 0.8 }],
      ["set_playback_slot_volume", { slot: "b", volume: 1.2 }],
      ["set_playback_loudness_match_enabled", { enabled: false }],
    ]);

    fireEvent.click(screen.getByRole("switch", { name: "Match loudness" }));
    await settleFully();
    expect(probe.changes).toEqual([{ trackAVolume: 0.8, referenceBVolume: 1.2, loudnessMatchEnabled: true }]);
    expect(screen.getByText("A -5.0 dB · B 0.0 dB")).toBeTruthy();
    // The settings coming back from the shell are the engine's already: nothing is sent again.
    expect(settingCalls()).toHaveLength(4);

    const volumeA = screen.getByRole("slider", { name: /Your Track/ });
    fireEvent.change(volumeA, { target: { value: "0.5" } });
    await settleFully();
    fireEvent.pointerUp(volumeA);
    expect(probe.changes.at(-1)).toEqual({ trackAVolume: 0.5, referenceBVolume: 1.2, loudnessMatchEnabled: true });
    expect(probe.commits).toEqual([{ trackAVolume: 0.5 }]);
    expect(probe.statuses.at(-1)).toBe("Your Track volume updated");
  });

  it("keeps matching off while it is unavailable but always lets it be turned off", async () => {
    const { engine } = await bothLoaded({ "/refs/ref.wav": { lufs: null } });
    const matchSwitch = screen.getByRole("switch", { name: "Match loudness" }) as HTMLInputElement;
    expect(matchSwitch.disabled).toBe(true);

    engine.state.loudnessMatchEnabled = true; // stored on earlier, though nothing can be matched now
    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    await settleFully();
    expect(matchSwitch.checked).toBe(true);
    expect(matchSwitch.disabled).toBe(false);
    fireEvent.click(matchSwitch);
    await settleFully();
    expect(matchSwitch.checked).toBe(false);
    expect(matchSwitch.disabled).toBe(true);
    expect(screen.getByText("Off")).toBeTruthy();
  });

  it("polls the engine every 250 ms only while it plays", async () => {
    const { shell, engine } = await bothLoaded();
    vi.useFakeTimers();
    const polls = () => shell.callsOf("get_playback_state").length;
    const before = polls();
    await act(async () => vi.advanceTimersByTime(1000));
    expect(polls()).toBe(before);

    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    await act(async () => vi.advanceTimersByTime(10));
    await act(async () => vi.advanceTimersByTime(1000));
    expect(polls()).toBe(before + 4);

    engine.state.status = "stopped"; // the renderer reached the end
    await act(async () => vi.advanceTimersByTime(250));
    await act(async () => vi.advanceTimersByTime(1000));
    expect(polls()).toBe(before + 5);
    expect(screen.getByRole("button", { name: "Play" })).toBeTruthy();
  });

  it("takes the listening keys on the window, but not inside controls, held down, or while disabled", async () => {
    const { shell, probe } = await bothLoaded();
    const sent = () => playerCalls(shell).filter((cmd) => cmd !== "get_playback_state");
    const before = sent().length;

    fireEvent.keyDown(window, { code: "Space", key: " " });
    await settleFully();
    fireEvent.keyDown(window, { key: "B", shiftKey: true });
    await settleFully();
    fireEvent.keyDown(window, { key: "ArrowRight" });
    await settleFully();
    expect(sent().slice(before)).toEqual(["play_playback", "select_playback_slot", "seek_playback"]);
    expect(shell.callsOf("seek_playback")).toEqual([{ positionSeconds: 5 }]);

    fireEvent.keyDown(window, { key: "s", repeat: true });
    fireEvent.keyDown(screen.getByRole("button", { name: "Change files" }), { code: "Space", key: " " });
    probe.setKeyboard(false);
    await settleFully();
    fireEvent.keyDown(window, { key: "s" });
    await settleFully();
    expect(sent().slice(before)).toHaveLength(3);
  });

  it("returns to setup to change files, pausing playback, and back to listening", async () => {
    // The introduction points at the pair's header while listening and at the file grid in setup.
    const tourTarget = () => [...document.querySelectorAll("[data-tour=compare-files]")].map((el) => el.className);
    const { shell } = await bothLoaded();
    expect(tourTarget()).toEqual(["compare-pair"]);
    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    await settleFully();
    fireEvent.click(screen.getByRole("button", { name: "Change files" }));
    await settleFully();
    expect(stage()).toBe("setup");
    expect(tourTarget()).toEqual(["compare-pickers"]);
    expect(shell.callsOf("pause_playback")).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: "Return to listening" }));
    expect(stage()).toBe("workspace");
  });

  it("says both files are ready when changing a loaded pair, not the last load's news or the first steps", async () => {
    await bothLoaded();
    fireEvent.click(screen.getByRole("button", { name: "Change files" }));
    await settleFully();
    expect(document.querySelector(".compare-status")?.textContent).toBe("Both files are ready");
    expect(screen.queryByText("Choose both files. Start with A, then add B.")).toBeNull();
  });

  it("limits the five-second jumps to the file and reports a refused command twice", async () => {
    const { shell, engine, probe } = await bothLoaded({ "/music/mix.wav": { durationSeconds: 10 } });
    engine.state.slots.a.positionSeconds = 3;
    fireEvent.click(screen.getByRole("button", { name: "Play" }));
    await settleFully();
    fireEvent.click(screen.getByRole("button", { name: "Back 5 s" }));
    await settleFully();
    engine.state.slots.a.positionSeconds = 8;
    fireEvent.click(screen.getByRole("button", { name: "A Your Track" }));
    await settleFully();
    shell.answer("pause_playback", () => {
      throw new CommandFailure("No default output audio device is available.", "output-device-unavailable");
    });
    fireEvent.click(screen.getByRole("button", { name: "Forward 5 s" }));
    await settleFully();
    expect(shell.callsOf("seek_playback")).toEqual([{ positionSeconds: 0 }, { positionSeconds: 10 }]);

    fireEvent.click(screen.getByRole("button", { name: "Pause" }));
    await settleFully();
    expect(probe.statuses.at(-1)).toBe("Pause failed");
    expect(screen.getByText("No output audio device is available.")).toBeTruthy();
  });

  it("compares two masters against the chosen delivery target", async () => {
    const shell = installFakeShell();
    installFakeEngine(shell, { "/m/a.wav": { lufs: -9 }, "/m/b.wav": { lufs: -9.05 } });
    renderCompare({ request: { trackPath: "/m/a.wav", referencePath: "/m/b.wav", mode: "masters" } });
    await settleFully();
    const conclusion = (id: string) =>
      document.querySelector(`[data-conclusion=${id}]`)?.querySelector("strong")?.textContent;
    expect(conclusion("louder")).toBe("No measurable difference");
    expect(conclusion("moreHeadroom")).toBe("No measurable difference");
    expect(conclusion("closerProfile")).toBe("No measurable difference");
    const rows = [...document.querySelectorAll(".compare-master-table tbody tr")].map((row) => row.textContent);
    expect(rows[0]).toBe("Integrated LUFS-9.0 LUFS-9.1 LUFS");
    expect(rows[5]).toBe("FormatWAVWAV");
    expect(screen.getByRole("combobox", { name: "Reference profile" })).toBeTruthy();
  });
});
