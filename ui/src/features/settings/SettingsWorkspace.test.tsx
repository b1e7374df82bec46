import { act, fireEvent, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { CommandFailure } from "../../i18n/commandError";
import { createIntentStore, IntentContext } from "../../sections/intents";
import { deferred } from "../../testing/fakeShell";
import { defaultSettings, type AppSettings } from "./settingsClient";
import { SettingsWorkspace } from "./SettingsWorkspace";
import { renderInLanguage } from "../../testing/renderInLanguage";

function renderWorkspace(onSaveSettings: (settings: AppSettings) => Promise<AppSettings>) {
  const onSettingsSaved = vi.fn();
  const onStatusChange = vi.fn();
  // The shell's side of the request to show the introduction again.
  const onStartOnboarding = vi.fn();
  const intents = createIntentStore();
  intents.subscribe("start-introduction", onStartOnboarding);
  const settings: AppSettings = { ...defaultSettings, language: "en", activeSection: "settings" };
  renderInLanguage(
    <IntentContext.Provider value={intents}>
      <SettingsWorkspace
        settings={settings}
        onSaveSettings={onSaveSettings}
        onSettingsSaved={onSettingsSaved}
        onStatusChange={onStatusChange}
      />
    </IntentContext.Provider>,
  );
  return { onSettingsSaved, onStatusChange, onStartOnboarding, settings };
}

describe("SettingsWorkspace", () => {
  it("saves the whole record with one member changed per control", async () => {
    const onSave = vi.fn(async (settings: AppSettings) => settings);
    const { settings, onSettingsSaved } = renderWorkspace(onSave);
    fireEvent.click(screen.getByRole("button", { name: "Compact" }));
    await act(async () => undefined);
    fireEvent.click(screen.getByRole("checkbox", { name: "Reduce motion" }));
    await act(async () => undefined);
    fireEvent.click(screen.getByRole("checkbox", { name: "Open technical data by default" }));
    await act(async () => undefined);
    fireEvent.click(screen.getByRole("button", { name: "Russian" }));
    await act(async () => undefined);
    const compact = { ...settings, interfaceDensity: "compact" as const };
    const reduced = { ...compact, reduceMotion: true };
    const details = { ...reduced, showTechnicalDetailsByDefault: true };
    expect(onSave.mock.calls.map(([saved]) => saved)).toEqual([compact, reduced, details, { ...details, language: "ru" }]);
    expect(onSettingsSaved).toHaveBeenLastCalledWith({ ...details, language: "ru" });
  });

  it("takes only the newest of two quick saves, and ignores the older one's failure", async () => {
    const first = deferred<AppSettings>();
    const second = deferred<AppSettings>();
    const replies = [first, second];
    const { onSettingsSaved, onStatusChange } = renderWorkspace(() => replies.shift()!.promise);
    fireEvent.click(screen.getByRole("button", { name: "Compact" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "Reduce motion" }));
    const region = screen.getByRole("region", { name: "Settings" });
    expect(region.getAttribute("aria-busy")).toBe("true");
    await act(async () => first.reject("Storage I/O error: busy"));
    expect(onStatusChange).not.toHaveBeenCalled();
    expect(document.querySelector(".settings-save-error")).toBeNull();
    const stored = { ...defaultSettings, language: "en" as const, activeSection: "settings" as const, interfaceDensity: "compact" as const, reduceMotion: true };
    await act(async () => second.resolve(stored));
    expect(onSettingsSaved).toHaveBeenCalledTimes(1);
    expect(onSettingsSaved).toHaveBeenCalledWith(stored);
    expect(region.getAttribute("aria-busy")).toBe("false");
  });

  it("shows a failed newest save above the sections and reports it as danger", async () => {
    const { onStatusChange, onSettingsSaved } = renderWorkspace(() => Promise.reject(new CommandFailure("Storage I/O error: read-only", "storage-io")));
    fireEvent.click(screen.getByRole("button", { name: "Compact" }));
    await act(async () => undefined);
    expect(document.querySelector(".settings-save-error")?.textContent).toBe("Could not read or save local app data.");
    expect(onStatusChange).toHaveBeenCalledWith("Settings save failed", "danger");
    expect(onSettingsSaved).not.toHaveBeenCalled();
  });

  it("replays the introduction from its own section", () => {
    const { onStartOnboarding } = renderWorkspace(async (settings) => settings);
    const button = screen.getByRole("button", { name: "Repeat introduction" });
    expect(button.closest("[data-tour]")?.getAttribute("data-tour")).toBe("settings-preferences");
    fireEvent.click(button);
    expect(onStartOnboarding).toHaveBeenCalledTimes(1);
  });
});
