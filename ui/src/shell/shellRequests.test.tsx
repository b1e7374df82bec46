import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { describeCommandError } from "../i18n/commandError";
import { defaultSettings, type AppSettings } from "../features/settings/settingsClient";
import { installFakeShell, type FakeShell } from "../testing/fakeShell";
import { wavInfo } from "../testing/fixtures";
import { historyEntry } from "../testing/projectFixtures";
import { AppShell } from "./AppShell";

// A section raises its request through the intent store; the shell, which no section imports,
// acts on it. Start stands for the sections here: its cards and its continue line only ask.
const introduced: AppSettings = { ...defaultSettings, language: "en", onboardingVersion: 5 };
const entry = historyEntry({ path: "/music/mix.wav" });

function desktop(): FakeShell {
  const shell = installFakeShell();
  shell.answer("load_settings", introduced);
  shell.answer("save_settings", ({ settings: saved }: Record<string, unknown>) => saved);
  shell.answer("load_current_session", { activePath: null });
  shell.answer("load_recent_files", []);
  shell.answer("load_track_projects", []);
  shell.answer("load_analysis_history", [entry]);
  return shell;
}

async function settle() {
  for (let round = 0; round < 5; round += 1) {
    await act(async () => undefined);
  }
}

const shownSection = () => document.querySelector(".workspace-body")?.getAttribute("data-section");
const toast = () => document.querySelector(".ui-toast__message")?.textContent ?? null;

describe("a section's request to the shell", { timeout: 30_000 }, () => {
  it.each([
    ["Compare with a reference", "reference"],
    ["Train your ears", "training"],
  ])("moves to the section Start's card asks for (%s)", async (card, section) => {
    desktop();
    render(<AppShell />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: new RegExp(`^${card}\\.`) }));
    await settle();
    expect(shownSection()).toBe(section);
  });

  it("continues the newest check in Track Check with its file selected", async () => {
    const shell = desktop();
    shell.answer("inspect_audio_file", wavInfo("/music/mix.wav"));
    render(<AppShell />);
    await settle();
    fireEvent.click(await screen.findByRole("button", { name: /Continue.*mix\.wav/ }));
    await settle();
    expect(shell.callsOf("inspect_audio_file")).toEqual([{ path: "/music/mix.wav" }]);
    expect(shownSection()).toBe("analyzer");
    expect(toast()).toBe("Restored: mix.wav");
  });

  it("stays at Start and says why when the check's file cannot be read", async () => {
    const shell = desktop();
    shell.fail("inspect_audio_file", "The file was not found.");
    render(<AppShell />);
    await settle();
    fireEvent.click(await screen.findByRole("button", { name: /Continue.*mix\.wav/ }));
    await settle();
    expect(shownSection()).toBe("home");
    expect(toast()).toBe(describeCommandError("en", "The file was not found."));
  });
});
