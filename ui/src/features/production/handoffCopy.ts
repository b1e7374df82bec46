// The handoff guide's copy lookup and its transfer checklist.
import type { Language } from "../../i18n/translate";
import { textLookup } from "../../i18n/textTables";
import { handoffCopyEn, type HandoffCopyKey } from "./handoffCopy.en";
import { handoffCopyRu } from "./handoffCopy.ru";

export type { HandoffCopyKey };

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

const CHECKLIST_KEYS: Readonly<Record<TransferChecklistId, readonly [HandoffCopyKey, HandoffCopyKey]>> = {
  "common-start": ["commonStartLabel", "commonStartBody"],
  "sample-rate": ["sampleRateLabel", "sampleRateBody"],
  "bit-depth": ["bitDepthLabel", "bitDepthBody"],
  "channel-layout": ["channelLayoutLabel", "channelLayoutBody"],
  normalization: ["normalizationLabel", "normalizationBody"],
  "effect-tails": ["effectTailsLabel", "effectTailsBody"],
  naming: ["namingLabel", "namingBody"],
};

export function checklistItem(language: Language, id: TransferChecklistId): ChecklistText {
  const [label, description] = CHECKLIST_KEYS[id];
  return { label: handoffCopy(language, label), description: handoffCopy(language, description) };
}
