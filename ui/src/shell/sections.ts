import {
  AudioWaveform,
  CircleDot,
  CirclePlay,
  Ear,
  FolderKanban,
  GitCompareArrows,
  Settings,
  Wrench,
  type LucideIcon,
} from "lucide-react";
import { sectionTitle, type Language } from "../i18n/translate";
import type { AppSectionId } from "../features/settings/settingsClient";
import { appSectionIdSchema } from "../records/settings";
import type { SectionId as ShownSectionId } from "../sections/sectionTypes";

export type { SectionId as ShownSectionId } from "../sections/sectionTypes";

const ICONS: Readonly<Record<ShownSectionId, LucideIcon>> = {
  home: CirclePlay,
  analyzer: AudioWaveform,
  reference: GitCompareArrows,
  projects: FolderKanban,
  training: Ear,
  bpm: Wrench,
  settings: Settings,
};

/** The sidebar's main navigation, in order. */
export const MAIN_SECTIONS = ["home", "analyzer", "reference", "projects", "training"] as const;

export const knownSectionIds: readonly AppSectionId[] = appSectionIdSchema.options;

export function sectionIcon(id: string): LucideIcon {
  return Object.hasOwn(ICONS, id) ? ICONS[id as ShownSectionId] : CircleDot;
}

/** The first six sections with their titles; Settings sits in the sidebar's footer instead. */
export function appSections(language: Language): { id: ShownSectionId; title: string }[] {
  return (["home", "analyzer", "reference", "projects", "training", "bpm"] as const).map((id) => ({
    id,
    title: sectionTitle(language, id),
  }));
}

/** A stored section as the interface uses it: never Start, legacy ids folded in. */
export function normalizeSectionId(id: string): AppSectionId {
  if (!(knownSectionIds as readonly string[]).includes(id) || id === "home" || id === "recent") {
    return "analyzer";
  }
  if (id === "diagnostics") {
    return "settings";
  }
  return id as AppSectionId;
}

export function shellSectionTitle(language: Language, id: string): string {
  return sectionTitle(language, id === "home" ? "home" : normalizeSectionId(id));
}
