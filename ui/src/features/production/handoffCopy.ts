// Texts of the WAV and stems handoff guide and its transfer checklist.
import type { Language } from "../../i18n/translate";
import { textLookup } from "../../i18n/textTables";

const handoffCopyEn = {
  aria: "WAV and stems handoff",
  eyebrow: "WAV / stems handoff",
  title: "Prepare WAV and stems",
  singleBody: "Use this when exporting the final WAV, stems or files for another person.",
  twoBody: "Use this when moving WAV or stems between the two DAWs in your plan.",
  singleBadge: "Final export",
  twoBadge: "Between DAWs",
  routeAria: "Route of the work between DAWs",
  sessionsAria: "Handoff points",
  transferLabel: "Transfer {number}",
  deliveryLabel: "Final export",
  transferTitle: "{source} → {destination}",
  deliveryTitle: "Final export in {source}",
  boundary: "After {after} · before {before}",
  prepare: "Prepare one range",
  prepareBody: "Lock the approved project version and use one start and end range for every file.",
  exportFrom: "Export from {daw}",
  importInto: "Import into {daw}",
  verifyFiles: "Verify outside the project",
  verifyFilesBody: "Listen to the master outside the DAW. For stems, compare the folder below before sending it.",
  neutralExportTitle: "PCM/WAV export",
  neutralExportStep1: "Find the DAW's uncompressed PCM/WAV export and render every required track from the same range.",
  neutralExportStep2: "Disable normalization and document any processing printed into the files.",
  neutralImportTitle: "Separate audio tracks",
  neutralImportStep1: "Create one audio track per file and place every stem at the same project start.",
  neutralImportStep2: "Disable automatic stretching, then compare the sum with the supplied rough mix.",
  checklistTitle: "Seven checks before transfer",
  checklistBody: "These marks are intentionally kept only for this render.",
  checkedCount: "{checked} of {total}",
  ready: "This handoff is ready for a final listening check.",
  integrityTitle: "A format change does not recreate audio",
  integrityBody:
    "MP3 → WAV does not restore removed quality. A stereo master is not true stems; those must be exported from the multitrack project.",
  openChecker: "Check the stems folder",
  closeChecker: "Close stems check",
  checkerHint: "Compare sample rate, bit depth, channels, duration and file boundaries.",
} as const;

export type HandoffCopyKey = keyof typeof handoffCopyEn;

const handoffCopyRu: Readonly<Record<HandoffCopyKey, string>> = {
  aria: "Передача WAV и stems",
  eyebrow: "Передача WAV / stems",
  title: "Подготовьте WAV и stems",
  singleBody: "Пригодится, когда вы экспортируете финальный WAV, stems или файлы для другого человека.",
  twoBody: "Пригодится, когда WAV или stems переходят между двумя DAW вашего плана.",
  singleBadge: "Финальный экспорт",
  twoBadge: "Между DAW",
  routeAria: "Путь работы между DAW",
  sessionsAria: "Точки передачи",
  transferLabel: "Передача {number}",
  deliveryLabel: "Финальный экспорт",
  transferTitle: "{source} → {destination}",
  deliveryTitle: "Финальный экспорт в {source}",
  boundary: "После «{after}» · перед «{before}»",
  prepare: "Подготовьте один диапазон",
  prepareBody: "Зафиксируйте утверждённую версию проекта и экспортируйте все файлы с одним началом и концом.",
  exportFrom: "Экспорт из {daw}",
  importInto: "Импорт в {daw}",
  verifyFiles: "Проверьте вне проекта",
  verifyFilesBody: "Послушайте мастер вне DAW. Для stems сверьте папку ниже перед отправкой.",
  neutralExportTitle: "Экспорт PCM/WAV",
  neutralExportStep1: "Найдите в DAW экспорт несжатого PCM/WAV и экспортируйте все нужные дорожки из одного диапазона.",
  neutralExportStep2: "Отключите нормализацию и запишите, какая обработка вшита в файлы.",
  neutralImportTitle: "Отдельные аудиодорожки",
  neutralImportStep1: "Создайте по аудиодорожке на каждый файл и поставьте все stems в одно начало проекта.",
  neutralImportStep2: "Отключите автоматическое растяжение и сравните сумму с присланным черновым миксом.",
  checklistTitle: "Семь проверок перед передачей",
  checklistBody: "Эти отметки намеренно хранятся только для этого экспорта.",
  checkedCount: "{checked} из {total}",
  ready: "Передача готова к финальному прослушиванию.",
  integrityTitle: "Смена формата не восстанавливает звук",
  integrityBody:
    "MP3 → WAV не вернёт потерянное качество. Стерео-мастер — это не stems: их нужно экспортировать из многодорожечного проекта.",
  openChecker: "Проверить папку stems",
  closeChecker: "Закрыть проверку stems",
  checkerHint: "Сравните частоту, разрядность, каналы, длительность и границы файлов.",
};

export const handoffCopy = textLookup<HandoffCopyKey>({ en: handoffCopyEn, ru: handoffCopyRu });

export const TRANSFER_CHECKLIST_IDS = [
  "common-start",
  "sample-rate",
  "bit-depth",
  "channel-layout",
  "normalization",
  "effect-tails",
  "naming",
] as const;
export type TransferChecklistId = (typeof TRANSFER_CHECKLIST_IDS)[number];

interface ChecklistText {
  label: string;
  description: string;
}

const CHECKLIST: Readonly<Record<TransferChecklistId, Record<Language, ChecklistText>>> = {
  "common-start": {
    en: { label: "Common start and end", description: "Every file runs from 0:00 / bar 1 to the shared end, including required silence." },
    ru: { label: "Общее начало и конец", description: "Каждый файл идёт от 0:00 / первого такта до общего конца, включая нужную тишину." },
  },
  "sample-rate": {
    en: { label: "Sample rate", description: "All files match each other and the destination session." },
    ru: { label: "Частота дискретизации", description: "Все файлы совпадают друг с другом и с сессией, куда их переносят." },
  },
  "bit-depth": {
    en: { label: "Bit depth", description: "Use the agreed depth; 24-bit PCM is the default handoff choice. Dither only when reducing depth." },
    ru: { label: "Разрядность", description: "Используйте согласованную разрядность; по умолчанию — 24-bit PCM. Дизеринг только при её уменьшении." },
  },
  "channel-layout": {
    en: { label: "Mono / stereo", description: "Mono sources stay mono and every stereo file is intentional." },
    ru: { label: "Моно / стерео", description: "Моно-источники остаются моно, а каждый стерео-файл стерео намеренно." },
  },
  normalization: {
    en: { label: "Normalization off", description: "Keep normalization disabled unless the recipient explicitly requests it." },
    ru: { label: "Нормализация выключена", description: "Не включайте нормализацию, если получатель прямо об этом не просил." },
  },
  "effect-tails": {
    en: { label: "Effect tails", description: "Reverb and delay tails are not cut; printed returns are agreed and consistent." },
    ru: { label: "Хвосты эффектов", description: "Хвосты реверба и дилея не обрезаны; вшитые возвраты согласованы и одинаковы." },
  },
  naming: {
    en: { label: "Clear names", description: "Use one prefix plus track role and version; avoid ambiguous duplicates." },
    ru: { label: "Понятные имена", description: "Один префикс плюс роль дорожки и версия; никаких двусмысленных дублей." },
  },
};

export function checklistItem(language: Language, id: TransferChecklistId): ChecklistText {
  return CHECKLIST[id][language];
}
