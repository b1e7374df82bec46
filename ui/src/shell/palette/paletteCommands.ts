import { translate, type CatalogKey, type Language } from "../../i18n/translate";
import type { ShownSectionId } from "../sections";

export type PaletteCommandId =
  | "open-start"
  | "find-direction"
  | "setup-production"
  | "open-audio-file"
  | "analyze-track"
  | "open-reference-player"
  | "open-projects"
  | "open-training"
  | "tap-bpm"
  | "open-recent-files"
  | "open-settings"
  | "clear-current-session";

export interface PaletteCommand {
  id: PaletteCommandId;
  title: string;
  shortcut: string;
  keywords: readonly string[];
  targetSectionId?: ShownSectionId;
  disabled?: boolean;
}

interface CommandDefinition {
  id: PaletteCommandId;
  titleKey: CatalogKey;
  shortcut: string;
  keywords: readonly string[];
  targetSectionId?: ShownSectionId;
}

// Keywords hold both languages, so an English word finds its command in a Russian interface.
const DEFINITIONS: readonly CommandDefinition[] = [
  {
    id: "open-start",
    titleKey: "command.openStart",
    shortcut: "S",
    keywords: ["start", "home", "начать", "главная", "старт"],
    targetSectionId: "home",
  },
  {
    id: "find-direction",
    titleKey: "command.findDirection",
    shortcut: "G",
    keywords: ["direction", "genre", "idea", "style", "направление", "жанр", "идея"],
  },
  {
    id: "setup-production",
    titleKey: "command.setupProduction",
    shortcut: "W",
    keywords: ["production", "workflow", "daw", "plan", "производство", "процесс", "план"],
  },
  {
    id: "open-audio-file",
    titleKey: "command.openAudioFile",
    shortcut: "O",
    keywords: ["audio", "file", "load", "import", "аудио", "файл", "открыть"],
  },
  {
    id: "analyze-track",
    titleKey: "command.analyzeTrack",
    shortcut: "A",
    keywords: ["check", "release", "analyzer", "lufs", "true peak", "rms", "проверка", "релиз", "трек", "громкость"],
    targetSectionId: "analyzer",
  },
  {
    id: "open-reference-player",
    titleKey: "command.openReferencePlayer",
    shortcut: "R",
    keywords: ["reference", "player", "ab", "compare", "сравнение", "референс", "а б"],
    targetSectionId: "reference",
  },
  {
    id: "open-projects",
    titleKey: "command.openProjects",
    shortcut: "P",
    keywords: ["projects", "versions", "notes", "проекты", "версии", "заметки"],
    targetSectionId: "projects",
  },
  {
    id: "open-training",
    titleKey: "command.openTraining",
    shortcut: "E",
    keywords: ["ear", "training", "eq", "gain", "pan", "слух", "тренировка", "эквалайзер", "панорама"],
    targetSectionId: "training",
  },
  {
    id: "tap-bpm",
    titleKey: "command.tapBpm",
    shortcut: "B",
    keywords: ["tempo", "tap", "bpm", "темп"],
    targetSectionId: "bpm",
  },
  {
    id: "open-recent-files",
    titleKey: "command.openRecentFiles",
    shortcut: "F",
    keywords: ["recent", "files", "history", "недавние", "история"],
    targetSectionId: "analyzer",
  },
  {
    id: "open-settings",
    titleKey: "command.openSettings",
    shortcut: ",",
    keywords: ["settings", "preferences", "options", "настройки", "параметры"],
    targetSectionId: "settings",
  },
  {
    id: "clear-current-session",
    titleKey: "command.clearCurrentSession",
    shortcut: "Shift C",
    keywords: ["clear", "reset", "session", "очистить", "сессия", "сброс"],
  },
];

/** The twelve commands with their titles in the given language, in their fixed order. */
export function paletteCommands(language: Language): PaletteCommand[] {
  return DEFINITIONS.map(({ titleKey, ...rest }) => ({ ...rest, title: translate(language, titleKey) }));
}

/** Substring match over title, shortcut and keywords joined by spaces; the table order stays. */
export function filterCommands(commands: readonly PaletteCommand[], query: string): PaletteCommand[] {
  const needle = query.trim().toLocaleLowerCase();
  if (needle === "") {
    return [...commands];
  }
  return commands.filter((command) =>
    [command.title, command.shortcut, ...command.keywords].join(" ").toLocaleLowerCase().includes(needle),
  );
}

export function firstEnabledIndex(list: readonly PaletteCommand[]): number {
  return list.findIndex((command) => command.disabled !== true);
}

/** The next enabled index in the step's direction, wrapping around; -1 when there is none. */
export function nextEnabledIndex(list: readonly PaletteCommand[], index: number, step: 1 | -1): number {
  const n = list.length;
  let candidate = index;
  for (let tries = 0; tries < n; tries += 1) {
    candidate = (((candidate + step) % n) + n) % n;
    if (list[candidate]?.disabled !== true) {
      return candidate;
    }
  }
  return -1;
}
