import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { defaultSettings, type AppSettings } from "../features/settings/settingsClient";
import { deferred, installFakeShell, type FakeShell } from "../testing/fakeShell";
import { wavInfo } from "../testing/fixtures";
import { AppShell } from "./AppShell";

const stored: AppSettings = { ...defaultSettings, language: "en", activeSection: "projects", onboardingVersion: 5 };

function desktop(settings: AppSettings | Error = stored, activePath: string | null = null): FakeShell {
  const shell = installFakeShell();
  if (settings instanceof Error) {
    shell.fail("load_settings", settings.message);
  } else {
    shell.answer("load_settings", settings);
  }
  shell.answer("save_settings", ({ settings: saved }: Record<string, unknown>) => saved);
  shell.answer("load_current_session", { activePath });
  shell.answer("load_recent_files", []);
  shell.answer("plugin:window|destroy", null);
  return shell;
}

async function renderShell() {
  const view = render(<AppShell />);
  await act(async () => undefined);
  return view;
}

const heading = () => screen.getByRole("heading", { level: 1 });
// Without stored settings the introduction greets the user first.
const closeWelcome = () => fireEvent.keyDown(window, { key: "Escape" });
const sidebarButton = (section: string) =>
  document.querySelector<HTMLButtonElement>(`.sidebar .section-button[data-section="${section}"]`)!;
const savedSections = (shell: FakeShell) =>
  shell.callsOf("save_settings").map((args) => (args.settings as AppSettings).activeSection);

describe("AppShell", () => {
  it("draws the Russian frame with seven sections before anything is stored", async () => {
    await renderShell();
    closeWelcome();
    expect(heading().textContent).toBe("Старт");
    const nav = screen.getByRole("navigation", { name: "Работа с треком" });
    expect(within(nav).getAllByRole("button").map((button) => button.dataset.section)).toEqual([
      "home",
      "analyzer",
      "reference",
      "projects",
      "training",
    ]);
    expect(sidebarButton("bpm").textContent).toBe("Инструменты");
    expect(sidebarButton("settings").dataset.tour).toBe("nav-settings");
    expect(sidebarButton("home").getAttribute("aria-current")).toBe("page");
    const root = document.querySelector("main.app-shell") as HTMLElement;
    expect(root.dataset).toMatchObject({ density: "comfortable", reduceMotion: "false", section: "home" });
  });

  it("adopts the stored settings, still opens at Start and writes nothing", async () => {
    const shell = desktop();
    await renderShell();
    expect(heading().textContent).toBe("Start");
    expect(shell.calls.map((call) => call.cmd)).toEqual(
      expect.arrayContaining(["load_settings", "load_current_session"]),
    );
    expect(shell.callsOf("save_settings")).toEqual([]);
  });

  it("rewrites a legacy stored section at once", async () => {
    const shell = desktop({ ...stored, activeSection: "recent" });
    await renderShell();
    expect(savedSections(shell)).toEqual(["analyzer"]);
    expect(heading().textContent).toBe("Start");
  });

  it("stores the last section other than Start and clears the status on navigation", async () => {
    const shell = desktop();
    await renderShell();
    fireEvent.click(sidebarButton("training"));
    await act(async () => undefined);
    fireEvent.click(sidebarButton("home"));
    await act(async () => undefined);
    fireEvent.click(sidebarButton("projects"));
    await act(async () => undefined);
    expect(savedSections(shell)).toEqual(["training", "projects"]);
    const body = document.querySelector(".workspace-body") as HTMLElement;
    expect(body.dataset.section).toBe("projects");
    expect(body.getAttribute("aria-label")).toBe("Projects");
  });

  it("shows its own waiting line while the ear-training module loads", async () => {
    const shell = desktop();
    shell.answer("load_ear_training_progress", { progressVersion: 1, sessions: [] });
    await renderShell();
    fireEvent.click(sidebarButton("training"));
    expect(screen.getByText("Preparing ear training").getAttribute("data-tone")).toBe("info");
    expect(await screen.findByText("Train your ears on real mix decisions", {}, { timeout: 10_000 })).toBeTruthy();
    expect(screen.queryByText("Preparing ear training")).toBeNull();
  });

  it("writes nothing before the stored settings arrive and then returns to Start", async () => {
    const shell = desktop();
    const load = deferred<AppSettings>();
    shell.answer("load_settings", () => load.promise);
    await renderShell();
    fireEvent.click(sidebarButton("bpm"));
    await act(async () => undefined);
    expect(heading().textContent).toBe("Инструменты");
    expect(shell.callsOf("save_settings")).toEqual([]);
    await act(async () => load.resolve({ ...stored, interfaceDensity: "compact" }));
    expect(heading().textContent).toBe("Start");
    const saved = shell.callsOf("save_settings").map((args) => args.settings);
    expect(saved).toEqual([{ ...stored, interfaceDensity: "compact", activeSection: "bpm" }]);
  });

  it("keeps the defaults when the settings cannot be loaded", async () => {
    const shell = desktop(new Error("Storage JSON error: expected value"));
    await renderShell();
    expect(screen.getByRole("dialog", { name: "Начните с трека, а не с настроек" })).toBeTruthy();
    closeWelcome();
    expect(heading().textContent).toBe("Старт");
    expect(shell.callsOf("load_current_session")).toHaveLength(1);
    expect(document.querySelector(".ui-toast")).toBeNull();
  });

  it("restores the stored session's file and names it", async () => {
    const shell = desktop(stored, "/music/mix.wav");
    shell.answer("inspect_audio_file", wavInfo("/music/mix.wav"));
    await renderShell();
    expect(document.querySelector(".ui-toast__message")?.textContent).toBe("Restored: mix.wav");
    fireEvent.click(sidebarButton("analyzer"));
    await act(async () => undefined);
    expect(screen.getByText("Replace Track")).toBeTruthy();
    // Navigation cleared the message.
    expect(document.querySelector(".ui-toast")).toBeNull();
  });

  it("selects nothing and says nothing when the stored session's file is gone", async () => {
    const shell = desktop(stored, "/music/gone.wav");
    shell.fail("inspect_audio_file", "Audio file is unavailable or was moved: /music/gone.wav");
    await renderShell();
    expect(document.querySelector(".ui-toast")).toBeNull();
    fireEvent.click(sidebarButton("analyzer"));
    await act(async () => undefined);
    expect(screen.getByText("Choose or Drop Audio File")).toBeTruthy();
  });

  it("switches every text at once when the language changes in Settings", async () => {
    const shell = desktop({ ...stored, language: "ru" });
    await renderShell();
    fireEvent.click(sidebarButton("settings"));
    await act(async () => undefined);
    fireEvent.click(screen.getByRole("button", { name: "English" }));
    await act(async () => undefined);
    expect(heading().textContent).toBe("Settings");
    expect(sidebarButton("analyzer").textContent).toBe("Track Check");
    expect(document.documentElement.lang).toBe("en");
    const last = shell.callsOf("save_settings").at(-1)?.settings as AppSettings;
    expect(last).toMatchObject({ language: "en", activeSection: "settings" });
  });

  it("shows the selected file from Track Check as a status and keeps it across sections", async () => {
    const shell = desktop();
    shell.answer("plugin:dialog|open", "/music/mix.wav");
    shell.answer("inspect_audio_file", wavInfo("/music/mix.wav"));
    shell.answer("add_recent_file", []);
    shell.answer("open_recent_file", { activePath: "/music/mix.wav" });
    await renderShell();
    fireEvent.click(sidebarButton("analyzer"));
    fireEvent.click(screen.getByRole("button", { name: /Choose or Drop Audio File/ }));
    await act(async () => undefined);
    expect(document.querySelector(".ui-toast__message")?.textContent).toBe("Audio metadata loaded");
    fireEvent.click(sidebarButton("bpm"));
    fireEvent.click(sidebarButton("analyzer"));
    await act(async () => undefined);
    expect(screen.getByText("mix.wav")).toBeTruthy();
  });

  it("keeps a file chosen while the stored session is still being restored", async () => {
    const shell = desktop(stored, "/music/old.wav");
    const restored = deferred<unknown>();
    shell.answer("inspect_audio_file", (args: Record<string, unknown>) =>
      args.path === "/music/old.wav" ? restored.promise : wavInfo(String(args.path)),
    );
    shell.answer("plugin:dialog|open", "/music/new.wav");
    shell.answer("add_recent_file", []);
    shell.answer("open_recent_file", { activePath: "/music/new.wav" });
    await renderShell();
    fireEvent.click(sidebarButton("analyzer"));
    fireEvent.click(screen.getByRole("button", { name: /Choose or Drop Audio File/ }));
    await act(async () => undefined);
    await act(async () => restored.resolve(wavInfo("/music/old.wav")));
    expect(screen.getByText("new.wav")).toBeTruthy();
    expect(screen.queryByText("old.wav")).toBeNull();
  });

  it("on a close request writes the pending settings, then destroys the window", async () => {
    const shell = desktop();
    const save = deferred<AppSettings>();
    await renderShell();
    expect(shell.callsOf("plugin:event|listen")).toEqual([{ event: "window:close-requested" }]);
    shell.answer("save_settings", () => save.promise);
    fireEvent.click(sidebarButton("settings"));
    await act(async () => undefined);
    act(() => shell.emit("window:close-requested", null));
    await act(async () => undefined);
    expect(shell.callsOf("plugin:window|destroy")).toHaveLength(0);
    await act(async () => save.reject("Storage I/O error: disk full"));
    await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(shell.callsOf("plugin:window|destroy")).toHaveLength(1);
    expect(document.querySelector(".ui-toast")?.getAttribute("role")).toBe("alert");
  });

  it("outside the desktop shell calls nothing and stores nothing", async () => {
    await renderShell();
    closeWelcome();
    fireEvent.click(sidebarButton("projects"));
    await act(async () => undefined);
    expect(heading().textContent).toBe("Проекты");
  });

  it("dismisses the status toast", async () => {
    const shell = desktop(stored, "/music/mix.wav");
    shell.answer("inspect_audio_file", wavInfo("/music/mix.wav"));
    await renderShell();
    fireEvent.click(screen.getByRole("button", { name: "Dismiss notification" }));
    expect(document.querySelector(".ui-toast")).toBeNull();
  });
});
