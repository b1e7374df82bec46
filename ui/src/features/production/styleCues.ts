// Style cues a measured final version suggests: how its energy moves and how dense its attacks are.
import type { LocalizedText } from "../creative-direction/catalogTypes";
import type { MusicalAnalysisResult } from "../../records/audio";
import { formatNumber } from "../../i18n/format";
import type { Language } from "../../i18n/translate";
import { productionCopy } from "./productionCopy";
import type { MusicalStyleCueId } from "../../records/production";

export interface MusicalStyleCue {
  id: MusicalStyleCueId;
  title: LocalizedText;
  arrangementTemplate: LocalizedText;
  drumTemplate: LocalizedText;
}

function t(en: string, ru: string): LocalizedText {
  return { ru, en };
}

export const MUSICAL_STYLE_CUES: Readonly<Record<MusicalStyleCueId, MusicalStyleCue>> = {
  "steady-energy": {
    id: "steady-energy",
    title: t("Steady movement", "Ровное движение"),
    arrangementTemplate: t(
      "Keep one 8-bar core and change one layer every 4 bars.",
      "Держите одно 8-тактовое ядро и меняйте один слой каждые 4 такта.",
    ),
    drumTemplate: t(
      "Repeat the main 2-bar pattern; reserve variation for the end of the cycle.",
      "Повторяйте основной 2-тактовый паттерн; вариации оставьте на конец цикла.",
    ),
  },
  "section-contrast": {
    id: "section-contrast",
    title: t("Contrasting sections", "Контрастные секции"),
    arrangementTemplate: t(
      "Alternate quieter and peak sections; change no more than two layers at a transition.",
      "Чередуйте тихие и пиковые секции; на переходе меняйте не больше двух слоёв.",
    ),
    drumTemplate: t(
      "Remove some accents in the quieter section and restore the full pattern at the peak.",
      "В тихой секции уберите часть акцентов, а на пике верните полный паттерн.",
    ),
  },
  "sparse-accents": {
    id: "sparse-accents",
    title: t("Space between accents", "Воздух между акцентами"),
    arrangementTemplate: t(
      "Leave space after a prominent phrase instead of automatically filling it with a new layer.",
      "Оставляйте паузу после заметной фразы, а не заполняйте её сразу новым слоем.",
    ),
    drumTemplate: t(
      "Start with sparse anchor hits and add one answering accent in the second bar.",
      "Начните с редких опорных ударов и добавьте один ответный акцент во втором такте.",
    ),
  },
  "balanced-pulse": {
    id: "balanced-pulse",
    title: t("Balanced pulse", "Сбалансированный пульс"),
    arrangementTemplate: t(
      "Keep the rhythmic core stable and create contrast by bringing layers in and out.",
      "Держите ритмическое ядро стабильным, а контраст создавайте вводом и выводом слоёв.",
    ),
    drumTemplate: t(
      "Build a two-bar pattern from anchor and answering accents without constant fills.",
      "Соберите двухтактовый паттерн из опорных и ответных акцентов без постоянных сбивок.",
    ),
  },
  "dense-motion": {
    id: "dense-motion",
    title: t("Dense movement", "Плотное движение"),
    arrangementTemplate: t(
      "Use fewer sustained layers in the busiest sections so attacks remain readable.",
      "В самых плотных секциях используйте меньше длинных слоёв, чтобы атаки читались.",
    ),
    drumTemplate: t(
      "Keep the frequent pulse but emphasize 2–3 main accents with different strengths.",
      "Сохраните частый пульс, но выделите 2–3 главных акцента разной силы.",
    ),
  },
};

export interface DerivedStyleCue {
  cue: MusicalStyleCue;
  reason: string;
}

/** The energy cue first, then the attack-density cue; each present only with its measured profile. */
export function deriveStyleCues(
  analysis: Pick<MusicalAnalysisResult, "energyProfile" | "transientProfile">,
  language: Language,
): DerivedStyleCue[] {
  const cues: DerivedStyleCue[] = [];
  if (analysis.energyProfile) {
    const span = analysis.energyProfile.dynamicRangeDb;
    const value = formatNumber(language, span, { maxDecimals: 1 });
    cues.push({
      cue: MUSICAL_STYLE_CUES[span >= 8 ? "section-contrast" : "steady-energy"],
      reason: productionCopy(language, "styleCueEnergySpan", { value }),
    });
  }
  if (analysis.transientProfile) {
    const rate = analysis.transientProfile.eventsPerSecond;
    const id: MusicalStyleCueId = rate < 1.2 ? "sparse-accents" : rate >= 3 ? "dense-motion" : "balanced-pulse";
    const value = formatNumber(language, rate, { maxDecimals: 1 });
    cues.push({
      cue: MUSICAL_STYLE_CUES[id],
      reason: productionCopy(language, "styleCueAttackRate", { value }),
    });
  }
  return cues;
}
