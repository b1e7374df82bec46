// The labelled vocabularies of the production profile (version 2) and the option text lookups.
import type { LocalizedText } from "../creative-direction/catalogTypes";
import type { Language } from "../../i18n/translate";
import {
  WORKFLOW_AREAS,
  type PluginBudget,
  type ProductionDawId,
  type ProductionStage,
  type ProjectIntent,
  type WorkflowArea,
} from "../../records/production";

export interface ProductionOption<Id extends string> {
  id: Id;
  label: LocalizedText;
  description: LocalizedText;
}

export interface IntentOption extends ProductionOption<ProjectIntent> {
  requiredWorkflowAreas: WorkflowArea[];
}

export interface DawOption extends ProductionOption<ProductionDawId> {
  name: string;
  supportLevel: "first-class" | "neutral";
}

export interface ProductionOptionsCatalogData {
  catalogVersion: number;
  status: "published" | "draft";
  projectIntents: IntentOption[];
  productionStages: ProductionOption<ProductionStage>[];
  daws: DawOption[];
  workflowAreas: ProductionOption<WorkflowArea>[];
  pluginBudgets: ProductionOption<PluginBudget>[];
}

function t(en: string, ru: string): LocalizedText {
  return { ru, en };
}

const FOUNDATION_AREAS: WorkflowArea[] = ["beat-production", "arrangement", "mixing", "mastering", "export"];
const ALL_AREAS: WorkflowArea[] = [...WORKFLOW_AREAS];
const RECORDING_MIX_AREAS: WorkflowArea[] = ["vocal-recording", "vocal-editing", "mixing", "mastering", "export"];

function daw(id: ProductionDawId, name: string, description: LocalizedText): DawOption {
  return { id, label: t(name, name), description, name, supportLevel: "first-class" };
}

export const ProductionOptionsCatalog: Readonly<ProductionOptionsCatalogData> = {
  catalogVersion: 2,
  status: "published",
  projectIntents: [
    {
      id: "beat",
      label: t("Beat", "Бит"),
      description: t("A beat for an artist or for sale, without recorded vocals.", "Бит для артиста или на продажу, без записанного вокала."),
      requiredWorkflowAreas: FOUNDATION_AREAS,
    },
    {
      id: "instrumental",
      label: t("Instrumental", "Инструментал"),
      description: t("A finished piece of music without vocals.", "Законченная музыка без вокала."),
      requiredWorkflowAreas: FOUNDATION_AREAS,
    },
    {
      id: "full-vocal-track",
      label: t("Vocal track", "Трек с вокалом"),
      description: t("A song from the beat to the mixed and mastered vocal.", "Песня от бита до сведённого и отмастеренного вокала."),
      requiredWorkflowAreas: ALL_AREAS,
    },
    {
      id: "rap-track",
      label: t("Rap or spoken track", "Рэп или речитатив"),
      description: t("A track led by rap or spoken word, from the beat to the master.", "Трек с рэпом или речитативом — от бита до мастера."),
      requiredWorkflowAreas: ALL_AREAS,
    },
    {
      id: "recording-mix",
      label: t("Recording or mixing", "Запись или сведение"),
      description: t(
        "The music already exists and needs recording, editing or mixing.",
        "Музыка уже есть, нужны запись, редактура или сведение.",
      ),
      requiredWorkflowAreas: RECORDING_MIX_AREAS,
    },
  ],
  productionStages: [
    { id: "idea", label: t("Idea", "Идея"), description: t("Sketches, loops and the first sounds.", "Наброски, лупы и первые звуки.") },
    {
      id: "arrangement",
      label: t("Arrangement", "Аранжировка"),
      description: t("The idea is growing into a full song structure.", "Идея превращается в полную структуру трека."),
    },
    {
      id: "recording",
      label: t("Recording", "Запись"),
      description: t("Vocals or live parts are being recorded.", "Идёт запись вокала или живых партий."),
    },
    {
      id: "editing",
      label: t("Editing", "Редактура"),
      description: t("Takes are being compiled, cleaned and corrected.", "Дубли собираются, чистятся и правятся."),
    },
    {
      id: "mixing",
      label: t("Mixing", "Сведение"),
      description: t("All parts are in place and are being balanced.", "Все партии на месте, идёт балансировка."),
    },
    {
      id: "mastering",
      label: t("Mastering", "Мастеринг"),
      description: t("The mix is approved and is being prepared for release.", "Микс утверждён и готовится к релизу."),
    },
    {
      id: "export",
      label: t("Export", "Экспорт"),
      description: t("Final files are being rendered and checked.", "Финальные файлы экспортируются и проверяются."),
    },
  ],
  daws: [
    daw("fl-studio", "FL Studio", t("Pattern-based beat making with a Playlist and a Mixer.", "Работа паттернами: Playlist и Mixer.")),
    daw("logic-pro", "Logic Pro", t("Tracks area, Take Folders and a full Mixer (macOS only).", "Tracks area, Take Folders и полный Mixer (только macOS).")),
    daw("ableton-live", "Ableton Live", t("Session and Arrangement View with device chains.", "Session и Arrangement View с цепочками устройств.")),
    daw("fender-studio-pro", "Fender Studio Pro", t("Song pages with a Console and a Mastering page.", "Страницы песни с Console и страницей мастеринга.")),
    {
      id: "other",
      label: t("Other DAW", "Другая DAW"),
      description: t(
        "A neutral plan without invented menu paths or stock plugin advice.",
        "Нейтральный план без выдуманных путей по меню и советов по встроенным плагинам.",
      ),
      name: "Other DAW",
      supportLevel: "neutral",
    },
  ],
  workflowAreas: [
    {
      id: "beat-production",
      label: t("Musical foundation", "Музыкальная основа"),
      description: t("Groove, harmony and the main sounds.", "Грув, гармония и основные звуки."),
    },
    { id: "arrangement", label: t("Arrangement", "Аранжировка"), description: t("Sections, contrast and the final structure.", "Секции, контраст и итоговая структура.") },
    { id: "vocal-recording", label: t("Vocal recording", "Запись вокала"), description: t("Lead takes, doubles and backing parts.", "Основные дубли, дабы и бэки.") },
    { id: "vocal-editing", label: t("Vocal editing", "Редактура вокала"), description: t("Comping, timing and intonation.", "Сборка дублей, тайминг и интонация.") },
    { id: "mixing", label: t("Mixing", "Сведение"), description: t("Balance, tone, dynamics and space.", "Баланс, тембр, динамика и пространство.") },
    { id: "mastering", label: t("Final master", "Финальный мастер"), description: t("Pre-master, loudness and translation.", "Предмастер, громкость и звучание на разных системах.") },
    { id: "export", label: t("Export", "Экспорт"), description: t("Formats, rendering and file checks.", "Форматы, экспорт и проверка файлов.") },
  ],
  pluginBudgets: [
    {
      id: "stock-only",
      label: t("Stock only", "Только встроенные"),
      description: t(
        "The plan uses only tools already included with the selected DAW.",
        "План использует только инструменты, которые уже есть в выбранной DAW.",
      ),
    },
    {
      id: "free-allowed",
      label: t("Free plugins allowed", "Можно бесплатные плагины"),
      description: t(
        "Stock tools first, followed by reviewed free alternatives.",
        "Сначала встроенные инструменты, затем проверенные бесплатные альтернативы.",
      ),
    },
    {
      id: "paid-allowed",
      label: t("Paid plugins allowed", "Можно платные плагины"),
      description: t(
        "The plan may show stock, free and paid alternatives.",
        "План может показывать встроенные, бесплатные и платные варианты.",
      ),
    },
  ],
};

export function findIntentOption(id: string): IntentOption | undefined {
  return ProductionOptionsCatalog.projectIntents.find((option) => option.id === id);
}

export interface OptionText {
  label: string;
  description: string;
}

function optionText(options: readonly ProductionOption<string>[], id: string, language: Language): OptionText {
  const option = options.find((candidate) => candidate.id === id);
  if (!option) {
    throw new Error(`Unknown production option: ${id}.`);
  }
  return { label: option.label[language], description: option.description[language] };
}

export const intentText = (id: string, language: Language) => optionText(ProductionOptionsCatalog.projectIntents, id, language);
export const stageText = (id: string, language: Language) => optionText(ProductionOptionsCatalog.productionStages, id, language);
export const dawText = (id: string, language: Language) => optionText(ProductionOptionsCatalog.daws, id, language);
export const areaText = (id: string, language: Language) => optionText(ProductionOptionsCatalog.workflowAreas, id, language);
export const budgetText = (id: string, language: Language) => optionText(ProductionOptionsCatalog.pluginBudgets, id, language);
