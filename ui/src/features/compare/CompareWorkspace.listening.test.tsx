import { act, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { CommandFailure } from "../../i18n/commandError";
import { installFakeShell } from "../../testing/fakeShell";
import { installFakeEngine } from "../../testing/fakePlaybackEngine";
import { bothLoaded, playerCalls, renderCompare, settleFully, stage } from "../../testing/compareHarness";

afterEach(() => {
  vi.useRealTimers();
});

describe("CompareWorkspace while listening", { timeout: 30_000 }, () => {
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
