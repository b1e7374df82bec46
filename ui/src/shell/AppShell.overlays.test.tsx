import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultSettings, type AppSettings } from "../features/settings/settingsClient";
import { deferred, installFakeShell, type FakeShell } from "../testing/fakeShell";
import { analysisResult } from "../testing/analysisFixtures";
import { wavInfo } from "../testing/fixtures";
import { AppShell } from "./AppShell";

const introduced: AppSettings = { ...defaultSettings, language: "en", onboardingVersion: 5 };

function desktop(settings: AppSettings = introduced): FakeShell {
  const shell = installFakeShell();
  shell.answer("load_settings", settings);
  shell.answer("save_settings", ({ settings: saved }: Record<string, unknown>) => saved);
  shell.answer("load_current_session", { activePath: null });
  shell.answer("load_recent_files", []);
  shell.answer("load_analysis_history", []);
  // The file dialog stays open for the whole test.
  shell.answer("plugin:dialog|open", () => new Promise(() => undefined));
  return shell;
}

// Toasts and the tour's grace for a missing target run on timers; faked, they move only when a test
// moves them, so a slow machine cannot let a message expire or a step skip itself. Lazily loaded
// sections still arrive in real time: until() waits for them on the real clock.
const realSetTimeout = globalThis.setTimeout;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
});
afterEach(() => {
  vi.useRealTimers();
});

async function until<T>(find: () => T | null | undefined): Promise<T> {
  for (;;) {
    const found = find();
    if (found !== null && found !== undefined) {
      return found;
    }
    await act(() => new Promise((resolve) => realSetTimeout(resolve, 20)));
  }
}

async function renderShell() {
  render(<AppShell />);
  await act(async () => undefined);
}

const key = (init: KeyboardEventInit) => fireEvent.keyDown(window, init);
const palette = () => document.querySelector(".command-palette");
const toast = () => document.querySelector(".ui-toast__message")?.textContent;
const shownSection = () => document.querySelector(".workspace-body")?.getAttribute("data-section");
const savedVersions = (shell: FakeShell) =>
  shell.callsOf("save_settings").map((args) => (args.settings as AppSettings).onboardingVersion);

async function runFromPalette(query: string) {
  key({ key: "k", ctrlKey: true });
  fireEvent.change(screen.getByRole("combobox"), { target: { value: query } });
  key({ key: "Enter" });
  await act(async () => undefined);
}

// Whole-shell renders: slow on a busy machine, so they get more than the default 5 s.
describe("AppShell first-track tour from Start", { timeout: 30_000 }, () => {
  it("rings Start's check card first, and pressing it opens the file dialog and moves to the file step", async () => {
    const shell = desktop({ ...introduced, onboardingVersion: 0 });
    shell.answer("plugin:dialog|open", "/music/mix.wav");
    shell.answer("inspect_audio_file", wavInfo("/music/mix.wav"));
    shell.answer("add_recent_file", []);
    shell.answer("open_recent_file", { activePath: "/music/mix.wav" });
    await renderShell();
    fireEvent.click(screen.getByRole("button", { name: "Check my first track" }));
    await act(async () => undefined);
    const card = document.querySelector<HTMLElement>('[data-tour="start-check"]');
    await until(() => (card?.getAttribute("data-tour-active") === "true" ? card : null));
    expect(document.querySelector(".onboarding-target-ring")).not.toBeNull();
    fireEvent.click(card!);
    await until(() => (shell.callsOf("plugin:dialog|open").length === 1 ? true : null));
    expect(shownSection()).toBe("analyzer");
    // The chosen file was the file step's event: the tour is at the purpose step.
    await until(() => screen.queryByRole("heading", { name: "Step 3 of 12" }));
  });
});

describe("AppShell palette", { timeout: 30_000 }, () => {
  it("opens with Control-K or Command-K and keeps the frame inert while open", async () => {
    desktop();
    await renderShell();
    key({ key: "k", metaKey: true });
    expect(palette()).not.toBeNull();
    expect(document.querySelector(".sidebar")?.hasAttribute("inert")).toBe(true);
    key({ key: "Escape" });
    expect(palette()).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Open commands (Ctrl K)" }));
    expect(palette()).not.toBeNull();
  });

  it.each([
    ["Check Track", "analyzer", "Check Track", "info"],
    ["recent", "analyzer", "Open Recent Files", "info"],
    ["Open Audio File", "analyzer", "Open Audio File", "info"],
    ["Open Compare", "reference", "Open Compare", "info"],
    ["Open Projects", "projects", "Open Projects", "info"],
  ])("runs %j: section %s, message %j", async (query, section, message, tone) => {
    desktop();
    await renderShell();
    await runFromPalette(query);
    expect(palette()).toBeNull();
    expect(shownSection()).toBe(section);
    expect(toast()).toBe(message);
    expect(document.querySelector(".ui-toast")?.getAttribute("data-tone")).toBe(tone);
  });

  it("opens the direction finder and the track planner inside Start, and Open Start goes back to the cards", async () => {
    const shell = desktop();
    shell.answer("load_track_projects", []);
    await renderShell();
    await runFromPalette("Find a Direction");
    expect(shownSection()).toBe("home");
    expect(await until(() => screen.queryByRole("button", { name: "Back to Start" }))).toBeTruthy();
    expect(document.querySelector(".start-direction-view")).not.toBeNull();
    await runFromPalette("Plan My Track");
    expect(document.querySelector(".start-production-view")).not.toBeNull();
    await runFromPalette("Open Start");
    expect(document.querySelectorAll(".start-card")).toHaveLength(5);
    expect(toast()).toBeUndefined();
  });

  it("opens Start's subviews from another section after Start has been visited", async () => {
    const shell = desktop();
    shell.answer("load_track_projects", []);
    await renderShell();
    const nav = (section: string) =>
      fireEvent.click(document.querySelector<HTMLElement>(`.sidebar .section-button[data-section="${section}"]`)!);
    nav("analyzer");
    nav("home");
    nav("analyzer");
    await act(async () => undefined);
    await runFromPalette("Find a Direction");
    expect(shownSection()).toBe("home");
    expect(await until(() => document.querySelector(".start-direction-view"))).toBeTruthy();
    // Acted on once: the next request from elsewhere is not undone by the earlier ones.
    nav("analyzer");
    await act(async () => undefined);
    await runFromPalette("Plan My Track");
    expect(await until(() => document.querySelector(".start-production-view"))).toBeTruthy();
    expect(document.querySelector(".start-direction-view")).toBeNull();
  });

  it("keeps the palette open until the session is cleared, and reports a failure", async () => {
    const shell = desktop();
    const cleared = deferred<unknown>();
    shell.answer("clear_current_session", () => cleared.promise);
    await renderShell();
    await runFromPalette("Clear Current Session");
    expect(palette()).not.toBeNull();
    await act(async () => cleared.resolve({ activePath: null }));
    expect(palette()).toBeNull();
    expect(toast()).toBe("Current session cleared");

    shell.fail("clear_current_session", "Storage I/O error: disk full");
    await runFromPalette("Clear Current Session");
    expect(palette()).toBeNull();
    expect(document.querySelector(".ui-toast")?.getAttribute("data-tone")).toBe("danger");
  });
});

describe("AppShell introduction", { timeout: 30_000 }, () => {
  it.each([
    [4, true],
    [5, false],
    [7, false],
  ])("with stored version %i shows the welcome: %s", async (version, shown) => {
    desktop({ ...introduced, onboardingVersion: version });
    await renderShell();
    expect(document.querySelector(".onboarding-welcome") !== null).toBe(shown);
  });

  it("walks the overview tour through every section, stores version 5 once and ignores the palette key", async () => {
    const shell = desktop({ ...introduced, onboardingVersion: 4 });
    await renderShell();
    expect(document.activeElement?.textContent).toBe("Check my first track");
    fireEvent.click(screen.getByRole("button", { name: "Tour the whole app" }));
    const visited: string[] = [];
    for (let step = 1; step <= 14; step += 1) {
      await act(async () => undefined);
      expect(screen.getByRole("heading", { name: `Step ${step} of 14` })).toBeTruthy();
      visited.push(shownSection()!);
      key({ key: "k", ctrlKey: true });
      expect(palette()).toBeNull();
      if (step === 10) {
        // The listening round waits for its event and offers no way on but the round itself.
        expect(screen.queryByRole("button", { name: "Next" })).toBeNull();
        expect(screen.queryByRole("button", { name: "Skip section" })).toBeNull();
        expect(document.querySelector(".onboarding-action-hint")?.textContent).toBe(
          "Complete the quiet listening round to continue.",
        );
        const demo = await until(() => document.querySelector<HTMLElement>("[data-tour=training-demo]"));
        fireEvent.click(demo.querySelector<HTMLElement>(".ear-answers [role=radio]")!);
        fireEvent.click(demo.querySelector<HTMLElement>(".ear-check-button")!);
        fireEvent.click(demo.querySelector<HTMLElement>(".ear-next-button")!);
        continue;
      }
      fireEvent.click(screen.getByRole("button", { name: step === 14 ? "Finish" : "Next" }));
    }
    await act(async () => undefined);
    expect(document.querySelector(".onboarding-tour-layer")).toBeNull();
    expect(shownSection()).toBe("home");
    expect([...new Set(visited)]).toEqual(["home", "analyzer", "reference", "projects", "training", "bpm", "settings"]);
    expect(savedVersions(shell)).toContain(5);
  });

  it("moves the first-track tour on when a file is chosen and when its check has finished", async () => {
    const shell = desktop({ ...introduced, onboardingVersion: 0 });
    shell.answer("plugin:dialog|open", "/music/mix.wav");
    shell.answer("inspect_audio_file", wavInfo("/music/mix.wav"));
    shell.answer("add_recent_file", []);
    shell.answer("open_recent_file", { activePath: "/music/mix.wav" });
    shell.answer("analyze_audio_file", analysisResult());
    shell.answer("add_analysis_history_entry", ({ entry }: Record<string, unknown>) => [
      { ...(entry as object), id: "stored-1", createdAtMs: 1 },
    ]);
    await renderShell();
    fireEvent.click(screen.getByRole("button", { name: "Check my first track" }));
    await act(async () => undefined);
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    await act(async () => undefined);
    expect(screen.getByRole("heading", { name: "Step 2 of 12" })).toBeTruthy();
    expect(document.querySelector(".onboarding-action-hint")?.textContent).toBe("Choose or drop a file to continue.");
    // A refused file keeps the step, and the card itself says so: it may cover the intake's error.
    shell.answer("inspect_audio_file", () => {
      throw new Error("Unsupported audio extension 'txt'. Supported: wav, wave, aif, aiff, flac, mp3.");
    });
    fireEvent.click(document.querySelector<HTMLElement>('[data-tour="check-file"]')!);
    await act(async () => undefined);
    await act(async () => undefined);
    expect(screen.getByRole("heading", { name: "Step 2 of 12" })).toBeTruthy();
    expect(document.querySelector(".onboarding-action-notice")?.textContent).toBe(
      "Could not open mix.wav: Unsupported audio format: txt.",
    );
    shell.answer("inspect_audio_file", wavInfo("/music/mix.wav"));
    fireEvent.click(document.querySelector<HTMLElement>('[data-tour="check-file"]')!);
    await act(async () => undefined);
    await act(async () => undefined);
    expect(screen.getByRole("heading", { name: "Step 3 of 12" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    await act(async () => undefined);
    fireEvent.click(document.querySelector<HTMLElement>('[data-tour="check-analyze"]')!);
    await act(async () => undefined);
    await act(async () => undefined);
    expect(screen.getByRole("heading", { name: "Step 5 of 12" })).toBeTruthy();
  });

  it("ends a tour with Escape and restarts from Settings without storing again", async () => {
    const shell = desktop();
    await renderShell();
    fireEvent.click(document.querySelector<HTMLButtonElement>('.section-button[data-section="settings"]')!);
    await act(async () => undefined);
    fireEvent.click(screen.getByRole("button", { name: "Repeat introduction" }));
    fireEvent.click(screen.getByRole("button", { name: "Check my first track" }));
    await act(async () => undefined);
    expect(shownSection()).toBe("home");
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    await act(async () => undefined);
    expect(shownSection()).toBe("analyzer");
    await until(() => document.querySelector('[data-tour="check-file"][data-tour-active="true"]'));
    // The tour keeps its section: another section brings the user back.
    fireEvent.click(document.querySelector<HTMLButtonElement>('.section-button[data-section="projects"]')!);
    await act(async () => undefined);
    expect(shownSection()).toBe("analyzer");
    key({ key: "Escape" });
    await act(async () => undefined);
    expect(document.querySelector(".onboarding-tour-layer")).toBeNull();
    expect(document.querySelector("[data-tour-active]")).toBeNull();
    expect(shownSection()).toBe("home");
    expect(savedVersions(shell).filter((version) => version !== 5)).toEqual([]);
    expect(savedVersions(shell)).not.toContain(undefined);
  });
});
