// The reviewed effect plugins the plan may suggest: stock effects of three DAWs, then free and paid
// products that load in any DAW through a plugin format.
import type { LocalizedText } from "../creative-direction/catalogTypes";
import type { PluginCategory, PluginFormat } from "./productionVocabulary";
import type { ProductionDawId } from "../../records/production";

export type PluginAccessLevel = "stock" | "free" | "paid";
export type CatalogPlatform = "macos" | "windows";

export interface PluginCatalogEntry {
  id: string;
  name: string;
  vendor: string;
  category: PluginCategory;
  purpose: LocalizedText;
  accessLevel: PluginAccessLevel;
  delivery: "daw-stock" | "external-plugin";
  supportedDawIds: ProductionDawId[];
  platforms: CatalogPlatform[];
  formats: PluginFormat[];
  officialProductUrl: string;
  reviewedOn: string;
}

export const PLUGINS_REVIEWED_ON = "2026-07-30";

const FL_EFFECTS = "https://www.image-line.com/fl-studio-learning/fl-studio-online-manual/html/plugins_effects.htm";
const LOGIC_MANUAL = "https://support.apple.com/guide/logicpro/welcome/mac";
const LIVE_EFFECTS = "https://www.ableton.com/en/live-manual/12/live-audio-effect-reference/";

const ALL_DAWS: ProductionDawId[] = ["fl-studio", "logic-pro", "ableton-live", "fender-studio-pro", "other"];
const PLUGIN_FORMATS: PluginFormat[] = ["au", "vst3", "aax"];
const WITH_STANDALONE: PluginFormat[] = ["au", "vst3", "aax", "standalone"];

function t(en: string, ru: string): LocalizedText {
  return { ru, en };
}

const WIDENING = t(
  "Creative vocal widening; it does not replace a separately recorded double.",
  "Творческое расширение вокала; отдельно записанный дабл оно не заменяет.",
);

function stock(
  dawId: "fl-studio" | "logic-pro" | "ableton-live",
  id: string,
  name: string,
  category: PluginCategory,
  purpose: LocalizedText,
): PluginCatalogEntry {
  const maker = { "fl-studio": "Image-Line", "logic-pro": "Apple", "ableton-live": "Ableton" }[dawId];
  const url = { "fl-studio": FL_EFFECTS, "logic-pro": LOGIC_MANUAL, "ableton-live": LIVE_EFFECTS }[dawId];
  return {
    id,
    name,
    vendor: maker,
    category,
    purpose,
    accessLevel: "stock",
    delivery: "daw-stock",
    supportedDawIds: [dawId],
    platforms: dawId === "logic-pro" ? ["macos"] : ["macos", "windows"],
    formats: [],
    officialProductUrl: url,
    reviewedOn: PLUGINS_REVIEWED_ON,
  };
}

function external(
  id: string,
  name: string,
  vendor: string,
  category: PluginCategory,
  accessLevel: "free" | "paid",
  purpose: LocalizedText,
  officialProductUrl: string,
  formats: PluginFormat[] = PLUGIN_FORMATS,
): PluginCatalogEntry {
  return {
    id,
    name,
    vendor,
    category,
    purpose,
    accessLevel,
    delivery: "external-plugin",
    supportedDawIds: [...ALL_DAWS],
    platforms: ["macos", "windows"],
    formats: [...formats],
    officialProductUrl,
    reviewedOn: PLUGINS_REVIEWED_ON,
  };
}

export const PluginCatalog = {
  catalogVersion: 1,
  status: "published" as const,
  entries: [
    stock("fl-studio", "fl-fruity-parametric-eq-2", "Fruity Parametric EQ 2", "eq", t("Built-in parametric EQ for making space and precise correction.", "Встроенный параметрический эквалайзер, чтобы освобождать место и точно корректировать.")),
    stock("fl-studio", "fl-fruity-compressor", "Fruity Compressor", "compression", t("A simple built-in compressor for basic dynamics control.", "Простой встроенный компрессор для базового контроля динамики.")),
    stock("fl-studio", "fl-fruity-chorus", "Fruity Chorus", "doubling", WIDENING),
    stock("fl-studio", "fl-fruity-waveshaper", "Fruity WaveShaper", "saturation", t("Built-in saturation with manual control over shape and harmonic amount.", "Встроенная сатурация с ручным контролем формы и количества гармоник.")),
    stock("fl-studio", "fl-fruity-reeverb-2", "Fruity Reeverb 2", "reverb-delay", t("Basic vocal space through a separate send channel.", "Базовое пространство для вокала через отдельный канал посыла.")),
    stock("fl-studio", "fl-fruity-limiter", "Fruity Limiter", "limiter", t("Built-in peak control before the technical export check.", "Встроенный контроль пиков перед технической проверкой экспорта.")),
    stock("logic-pro", "logic-channel-eq", "Channel EQ", "eq", t("Built-in analyzer EQ for tonal balance and making space.", "Встроенный эквалайзер с анализатором для тонального баланса и свободного места.")),
    stock("logic-pro", "logic-compressor", "Compressor", "compression", t("Built-in compressor for even delivery without losing attack.", "Встроенный компрессор для ровной подачи без потери атаки.")),
    stock("logic-pro", "logic-deesser-2", "DeEsser 2", "de-esser", t("Built-in sibilance control after EQ and compression.", "Встроенный контроль сибилянтов после эквалайзера и компрессии.")),
    stock("logic-pro", "logic-pitch-correction", "Pitch Correction", "pitch", t("Fast pitch correction against the selected key.", "Быстрая коррекция высоты по выбранной тональности.")),
    stock("logic-pro", "logic-chorus", "Chorus", "doubling", WIDENING),
    stock("logic-pro", "logic-overdrive", "Overdrive", "saturation", t("Simple harmonic enhancement with output level matching.", "Простое добавление гармоник с выравниванием выходного уровня.")),
    stock("logic-pro", "logic-chromaverb", "ChromaVerb", "reverb-delay", t("Vocal space on a send channel with filtered decay.", "Пространство для вокала на канале посыла с отфильтрованным хвостом.")),
    stock("logic-pro", "logic-adaptive-limiter", "Adaptive Limiter", "limiter", t("Final peak control without replacing loudness and clipping checks.", "Итоговый контроль пиков, который не заменяет проверку громкости и клиппинга.")),
    stock("ableton-live", "ableton-eq-eight", "EQ Eight", "eq", t("Built-in eight-band EQ for correction and making space.", "Встроенный восьмиполосный эквалайзер для коррекции и свободного места.")),
    stock("ableton-live", "ableton-compressor", "Compressor", "compression", t("Built-in dynamics control with clear gain-reduction feedback.", "Встроенный контроль динамики с наглядной индикацией подавления.")),
    stock("ableton-live", "ableton-auto-shift", "Auto Shift", "pitch", t("Pitch correction and creative shifting for monophonic vocals.", "Коррекция высоты и творческий сдвиг для монофонического вокала.")),
    stock("ableton-live", "ableton-chorus-ensemble", "Chorus-Ensemble", "doubling", WIDENING),
    stock("ableton-live", "ableton-saturator", "Saturator", "saturation", t("Harmonic enhancement with matched output loudness.", "Добавление гармоник с выровненной выходной громкостью.")),
    stock("ableton-live", "ableton-hybrid-reverb", "Hybrid Reverb", "reverb-delay", t("Hybrid space on a return track with low-end control in the decay.", "Гибридное пространство на return-дорожке с контролем низа в хвосте.")),
    stock("ableton-live", "ableton-limiter", "Limiter", "limiter", t("Built-in peak limiter for a controlled final check.", "Встроенный пиковый лимитер для контролируемой финальной проверки.")),
    external("tdr-nova", "TDR Nova", "Tokyo Dawn Records", "eq", "free", t("Free parametric and dynamic EQ with an analyzer.", "Бесплатный параметрический и динамический эквалайзер с анализатором."), "https://www.tokyodawn.net/tdr-nova/"),
    external("tdr-kotelnikov", "TDR Kotelnikov", "Tokyo Dawn Records", "compression", "free", t("Free transparent compressor, especially useful on buses.", "Бесплатный прозрачный компрессор, особенно полезный на шинах."), "https://www.tokyodawn.net/tdr-kotelnikov/"),
    external("t-de-esser-2", "T-De-Esser 2", "Techivation", "de-esser", "free", t("Free, simple de-esser for sibilance and harsh upper mids.", "Бесплатный простой де-эссер для сибилянтов и резкой верхней середины."), "https://techivation.com/t-de-esser-2/"),
    external("graillon-3-free", "Graillon 3 Free", "Auburn Sounds", "pitch", "free", t("Free pitch correction for monophonic vocals.", "Бесплатная коррекция высоты для монофонического вокала."), "https://www.auburnsounds.com/products/Graillon.html"),
    external("izotope-vocal-doubler", "Vocal Doubler", "iZotope", "doubling", "free", t("Free artificial widening; use it after real doubles, not instead of them.", "Бесплатное искусственное расширение; используйте его после настоящих дабов, а не вместо них."), "https://www.izotope.com/en/products/vocal-doubler.html"),
    external("softube-saturation-knob", "Saturation Knob", "Softube", "saturation", "free", t("Free saturation with one main control and three modes.", "Бесплатная сатурация с одной главной ручкой и тремя режимами."), "https://www.softube.com/saturation-knob"),
    external("valhalla-supermassive", "Valhalla Supermassive", "Valhalla DSP", "reverb-delay", "free", t("Free long reverbs and rhythmic delays.", "Бесплатные длинные ревербы и ритмичные дилеи."), "https://valhalladsp.com/shop/reverb/valhalla-supermassive/"),
    external("fabfilter-pro-q-4", "FabFilter Pro-Q 4", "FabFilter", "eq", "paid", t("Paid precision EQ with dynamic and spectral modes.", "Платный точный эквалайзер с динамическим и спектральным режимами."), "https://www.fabfilter.com/products/pro-q-4-equalizer-plug-in"),
    external("fabfilter-pro-c-3", "FabFilter Pro-C 3", "FabFilter", "compression", "paid", t("Paid all-purpose compressor with detailed dynamics visualization.", "Платный универсальный компрессор с подробной визуализацией динамики."), "https://www.fabfilter.com/products/pro-c-3-compressor-plug-in"),
    external("fabfilter-pro-ds", "FabFilter Pro-DS", "FabFilter", "de-esser", "paid", t("Paid dedicated de-esser for transparent sibilance control.", "Платный специализированный де-эссер для прозрачного контроля сибилянтов."), "https://www.fabfilter.com/products/pro-ds-de-esser-plug-in"),
    external("celemony-melodyne-5", "Melodyne 5", "Celemony", "pitch", "paid", t("Paid note-based editing for pitch, timing and formants.", "Платная нотная редактура высоты, тайминга и формант."), "https://www.celemony.com/en/melodyne/what-is-melodyne", WITH_STANDALONE),
    external("synchro-arts-vocalign-pro", "VocAlign Pro", "Synchro Arts", "timing-alignment", "paid", t("Focused tool: aligns the timing and pitch of recorded doubles to a guide track.", "Узкий инструмент: подгоняет тайминг и высоту записанных дабов к опорной дорожке."), "https://www.synchroarts.com/products/vocalign-pro/overview"),
    external("synchro-arts-revoice-pro-alignment", "Revoice Pro 5", "Synchro Arts", "timing-alignment", "paid", t("Separate APT/Doubler/Warp system for advanced correction, double generation and manual editing.", "Отдельная система APT/Doubler/Warp для продвинутой коррекции, создания дабов и ручной редактуры."), "https://www.synchroarts.com/products/revoice-pro/overview", WITH_STANDALONE),
    external("synchro-arts-revoice-pro-doubling", "Revoice Pro 5", "Synchro Arts", "doubling", "paid", t("APT/Doubler/Warp system; Doubler creates controllable artificial doubles from one input.", "Система APT/Doubler/Warp; Doubler создаёт управляемые искусственные дабы из одной записи."), "https://www.synchroarts.com/products/revoice-pro/overview", WITH_STANDALONE),
    external("fabfilter-saturn-2", "FabFilter Saturn 2", "FabFilter", "saturation", "paid", t("Paid multiband saturation from subtle harmonics to obvious distortion.", "Платная многополосная сатурация — от лёгких гармоник до явного искажения."), "https://www.fabfilter.com/products/saturn-2-multiband-distortion-saturation-plug-in"),
    external("valhalla-room", "Valhalla Room", "Valhalla DSP", "reverb-delay", "paid", t("Paid versatile algorithmic reverb for natural spaces.", "Платный универсальный алгоритмический ревербератор для естественных пространств."), "https://valhalladsp.com/shop/reverb/valhalla-room/"),
    external("fabfilter-pro-l-2", "FabFilter Pro-L 2", "FabFilter", "limiter", "paid", t("Paid true-peak limiter with detailed final dynamics control.", "Платный true-peak лимитер с подробным контролем итоговой динамики."), "https://www.fabfilter.com/products/pro-l-2-limiter-plug-in"),
  ] satisfies PluginCatalogEntry[],
};
