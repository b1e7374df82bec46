import { invoke } from "../../platform/bridge";
import type { AppSettings } from "../../records/settings";

export type {
  AppLanguage,
  AppSectionId,
  AppSettings,
  InterfaceDensity,
  ReferencePlayerSettings,
} from "../../records/settings";

export const defaultSettings: Readonly<AppSettings> = Object.freeze({
  language: "ru",
  activeSection: "analyzer",
  interfaceDensity: "comfortable",
  reduceMotion: false,
  showTechnicalDetailsByDefault: false,
  onboardingVersion: 0,
  referencePlayer: Object.freeze({ trackAVolume: 1, referenceBVolume: 1, loudnessMatchEnabled: false }),
});

export const SettingsClient = {
  load(): Promise<AppSettings> {
    return invoke("load_settings");
  },
  save(settings: AppSettings): Promise<AppSettings> {
    return invoke("save_settings", { settings });
  },
};
