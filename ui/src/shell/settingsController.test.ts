import { describe, expect, it, vi } from "vitest";
import { deferred } from "../testing/fakeShell";
import { defaultSettings, type AppSettings } from "../features/settings/settingsClient";
import { SettingsController, diffSettings } from "./settingsController";
import { normalizeSectionId } from "./sections";

const userSettings: AppSettings = {
  ...defaultSettings,
  language: "en",
  activeSection: "projects",
  interfaceDensity: "compact",
  onboardingVersion: 5,
};

function controllerWith(load: () => Promise<AppSettings>, persist = true) {
  const save = vi.fn(async (settings: AppSettings) => settings);
  const onSaveError = vi.fn();
  const controller = new SettingsController({ load, save, persist, onSaveError });
  return { controller, save, onSaveError };
}

describe("normalizeSectionId", () => {
  it.each([
    ["recent", "analyzer"],
    ["home", "analyzer"],
    ["somewhere", "analyzer"],
    ["diagnostics", "settings"],
    ["projects", "projects"],
    ["bpm", "bpm"],
  ])("%s gives %s", (id, expected) => {
    expect(normalizeSectionId(id)).toBe(expected);
  });
});

describe("SettingsController", () => {
  it("adopts the stored settings without writing when nothing needs changing", async () => {
    const { controller, save } = controllerWith(async () => userSettings);
    await controller.load();
    expect(controller.getSnapshot()).toEqual(userSettings);
    expect(save).not.toHaveBeenCalled();
  });

  it.each([
    ["recent", "analyzer"],
    ["home", "analyzer"],
    ["diagnostics", "settings"],
  ] as const)("rewrites a stored section %s as %s at once", async (stored, expected) => {
    const { controller, save } = controllerWith(async () => ({ ...userSettings, activeSection: stored }));
    await controller.load();
    expect(save).toHaveBeenCalledWith({ ...userSettings, activeSection: expected });
  });

  it("fills a missing introduction version with 0", async () => {
    const { onboardingVersion: _dropped, ...withoutVersion } = userSettings;
    const { controller } = controllerWith(async () => withoutVersion as AppSettings);
    await controller.load();
    expect(controller.getSnapshot().onboardingVersion).toBe(0);
  });

  it("writes nothing before the stored settings arrive, then merges the early change over them", async () => {
    const stored = deferred<AppSettings>();
    const { controller, save } = controllerWith(() => stored.promise);
    const loading = controller.load();
    const early = controller.saveNow({ activeSection: "training" });
    controller.schedule({ referencePlayer: { trackAVolume: 0.5 } });
    expect(controller.getSnapshot().activeSection).toBe("training");
    expect(save).not.toHaveBeenCalled();

    stored.resolve(userSettings);
    await loading;
    const merged = {
      ...userSettings,
      activeSection: "training",
      referencePlayer: { ...userSettings.referencePlayer, trackAVolume: 0.5 },
    };
    expect(save).toHaveBeenCalledTimes(1);
    expect(save).toHaveBeenCalledWith(merged);
    await expect(early).resolves.toEqual(merged);
    // The user's own language and density survived the early navigation.
    expect(controller.getSnapshot().language).toBe("en");
  });

  it("keeps the stored members a view's whole record did not change, when it was sent before the load", async () => {
    const stored = deferred<AppSettings>();
    const { controller, save } = controllerWith(() => stored.promise);
    const loading = controller.load();
    const fromView = { ...controller.getSnapshot(), reduceMotion: !userSettings.reduceMotion };
    const early = controller.saveNow(diffSettings(controller.getSnapshot(), fromView));

    stored.resolve(userSettings);
    await loading;
    const merged = { ...userSettings, reduceMotion: !userSettings.reduceMotion };
    expect(save).toHaveBeenCalledWith(merged);
    await expect(early).resolves.toEqual(merged);
  });

  it("keeps the defaults after a failed load and writes only changes made by the user", async () => {
    const { controller, save } = controllerWith(() => Promise.reject("Storage JSON error: bad"));
    await controller.load();
    expect(controller.getSnapshot()).toEqual(defaultSettings);
    expect(save).not.toHaveBeenCalled();
    await controller.saveNow({ activeSection: "bpm" });
    expect(save).toHaveBeenCalledWith({ ...defaultSettings, activeSection: "bpm" });
  });

  it("loads once however often it is asked", async () => {
    const load = vi.fn(async () => userSettings);
    const { controller } = controllerWith(load);
    await Promise.all([controller.load(), controller.load()]);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("outside the desktop shell applies changes in memory and stores nothing", async () => {
    const load = vi.fn(async () => userSettings);
    const { controller, save } = controllerWith(load, false);
    await controller.load();
    await expect(controller.saveNow({ language: "en" })).resolves.toMatchObject({ language: "en" });
    expect(load).not.toHaveBeenCalled();
    expect(save).not.toHaveBeenCalled();
  });

  it("notifies subscribers of every adopted change", async () => {
    const { controller } = controllerWith(async () => userSettings);
    const listener = vi.fn();
    const stop = controller.subscribe(listener);
    await controller.load();
    await controller.saveNow({ reduceMotion: true });
    stop();
    controller.schedule({ reduceMotion: false });
    // load, the change, and the stored answer of the save
    expect(listener).toHaveBeenCalledTimes(3);
  });
});
