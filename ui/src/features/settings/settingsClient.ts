import { invoke } from "../../platform/bridge";

export type AppLanguage = "ru" | "en";
export type AppSectionId =
  | "home"
  | "reference"
  | "analyzer"
  | "projects"
  | "training"
  | "bpm"
  | "recent"
  | "diagnostics"
  | "settings";
export type InterfaceDensity = "comfortable" | "compact";

export interface ReferencePlayerSettings {
  trackAVolume: number;
  referenceBVolume: number;
  loudnessMatchEnabled: boolean;
}

export interface AppSettings {
  language: AppLanguage;
  activeSection: AppSectionId;
  interfaceDensity: InterfaceDensity;
  reduceMotion: boolean;
  showTechnicalDetailsByDefault: boolean;
  onboardingVersion: number;
  referencePlayer: ReferencePlayerSettings;
}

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
    return invoke<AppSettings>("load_settings");
  },
  save(settings: AppSettings): Promise<AppSettings> {
    return invoke<AppSettings>("save_settings", { settings });
  },
};
