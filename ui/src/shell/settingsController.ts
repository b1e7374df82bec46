import { SettingsSaveScheduler } from "../features/settings/SettingsSaveScheduler";
import {
  defaultSettings,
  type AppSettings,
  type ReferencePlayerSettings,
} from "../features/settings/settingsClient";
import { normalizeSectionId } from "./sections";

export type SettingsPatch = Partial<Omit<AppSettings, "referencePlayer">> & {
  referencePlayer?: Partial<ReferencePlayerSettings>;
};

export interface SettingsControllerOptions {
  load: () => Promise<AppSettings>;
  save: (settings: AppSettings) => Promise<AppSettings>;
  /** False outside the desktop shell: changes apply in memory and nothing is stored. */
  persist: boolean;
  debounceMs?: number;
  onSaveError: (failed: AppSettings, error: unknown) => void;
}

export function applyPatch<T extends SettingsPatch>(base: T, patch: SettingsPatch): T {
  const next = { ...base, ...patch };
  if (patch.referencePlayer || base.referencePlayer) {
    next.referencePlayer = { ...base.referencePlayer, ...patch.referencePlayer };
  }
  return next;
}

/**
 * Only the members that differ: a view hands over its whole record, and before the stored
 * settings arrive its untouched members are still defaults that must not overwrite them.
 */
export function diffSettings(base: AppSettings, next: AppSettings): SettingsPatch {
  const patch: SettingsPatch = {};
  for (const key of Object.keys(next) as (keyof AppSettings)[]) {
    if (key !== "referencePlayer" && next[key] !== base[key]) {
      Object.assign(patch, { [key]: next[key] });
    }
  }
  const player: Partial<ReferencePlayerSettings> = {};
  for (const key of Object.keys(next.referencePlayer) as (keyof ReferencePlayerSettings)[]) {
    if (next.referencePlayer[key] !== base.referencePlayer[key]) {
      Object.assign(player, { [key]: next.referencePlayer[key] });
    }
  }
  if (Object.keys(player).length > 0) {
    patch.referencePlayer = player;
  }
  return patch;
}

/** Stored settings as the shell uses them, and whether the stored section had to change. */
export function normalizeStoredSettings(stored: AppSettings): { settings: AppSettings; sectionChanged: boolean } {
  const activeSection = normalizeSectionId(stored.activeSection);
  return {
    settings: {
      ...defaultSettings,
      ...stored,
      activeSection,
      onboardingVersion: stored.onboardingVersion ?? 0,
      referencePlayer: { ...defaultSettings.referencePlayer, ...stored.referencePlayer },
    },
    sectionChanged: activeSection !== stored.activeSection,
  };
}

interface EarlyWaiter {
  resolve: (settings: AppSettings) => void;
  reject: (error: unknown) => void;
}

/**
 * The shell's settings: adopted first, saved after. Nothing is written before the stored settings
 * have arrived, so an early change can never put defaults over the user's settings; changes made
 * meanwhile are merged over the stored record once it arrives and written then.
 */
export class SettingsController {
  readonly scheduler: SettingsSaveScheduler;
  private settings: AppSettings = { ...defaultSettings, referencePlayer: { ...defaultSettings.referencePlayer } };
  private loaded = false;
  private loading: Promise<boolean> | null = null;
  private earlyChanges: SettingsPatch | null = null;
  private earlyWaiters: EarlyWaiter[] = [];
  private readonly listeners = new Set<() => void>();

  constructor(private readonly options: SettingsControllerOptions) {
    this.scheduler = new SettingsSaveScheduler({
      debounceMs: options.debounceMs ?? 250,
      saveSettings: options.save,
      onSaved: (stored) => this.adopt(stored),
      onError: options.onSaveError,
    });
  }

  readonly getSnapshot = (): AppSettings => this.settings;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  isLoaded(): boolean {
    return this.loaded;
  }

  adopt(settings: AppSettings): void {
    this.settings = settings;
    this.emit();
  }

  /**
   * Loads once; later calls share the first load. Resolves true when the stored settings arrived;
   * a failed load keeps the defaults and resolves false. Either way the settings count as loaded.
   */
  load(): Promise<boolean> {
    this.loading ??= this.runLoad();
    return this.loading;
  }

  saveNow(patch: SettingsPatch): Promise<AppSettings> {
    this.adopt(applyPatch(this.settings, patch));
    if (!this.options.persist) {
      return Promise.resolve(this.settings);
    }
    if (!this.loaded) {
      this.rememberEarly(patch);
      return new Promise((resolve, reject) => this.earlyWaiters.push({ resolve, reject }));
    }
    return this.scheduler.saveNow(this.settings);
  }

  schedule(patch: SettingsPatch): void {
    this.adopt(applyPatch(this.settings, patch));
    if (!this.options.persist) {
      return;
    }
    if (!this.loaded) {
      this.rememberEarly(patch);
      return;
    }
    this.scheduler.schedule(this.settings);
  }

  flush(): Promise<AppSettings | null> {
    return this.scheduler.flush();
  }

  private rememberEarly(patch: SettingsPatch) {
    this.earlyChanges = applyPatch(this.earlyChanges ?? {}, patch);
  }

  private async runLoad(): Promise<boolean> {
    if (!this.options.persist) {
      this.loaded = true;
      return false;
    }
    let mustSave = false;
    let arrived = false;
    let next = this.settings;
    try {
      const { settings, sectionChanged } = normalizeStoredSettings(await this.options.load());
      next = settings;
      mustSave = sectionChanged;
      arrived = true;
    } catch {
      // The defaults stay; nothing is reported.
    }
    const early = this.earlyChanges;
    this.earlyChanges = null;
    if (early) {
      next = applyPatch(next, early);
      mustSave = true;
    }
    this.loaded = true;
    this.adopt(next);

    const waiters = this.earlyWaiters;
    this.earlyWaiters = [];
    if (!mustSave) {
      waiters.forEach((waiter) => waiter.resolve(next));
      return arrived;
    }
    this.scheduler.saveNow(next).then(
      (stored) => waiters.forEach((waiter) => waiter.resolve(stored)),
      (error: unknown) => waiters.forEach((waiter) => waiter.reject(error)),
    );
    return arrived;
  }

  private emit() {
    for (const listener of [...this.listeners]) {
      listener();
    }
  }
}
