// Looks up the Training workspace's texts and builds the ones made from round parameters.
import {
  formatFrequency as formatLanguageFrequency,
  formatNumber as formatLanguageNumber,
  formatQuantity,
} from "../../i18n/format";
import type { Language } from "../../i18n/translate";
import { textLookup } from "../../i18n/textTables";
import type { AnswerId, ExerciseRound } from "./exerciseTypes";
import type { EarTrainingSkillId } from "../../records/earTraining";
import { answerLabelsEn, trainingCopyEn, type TrainingCopyKey } from "./trainingCopy.en";
import { answerLabelsRu, trainingCopyRu } from "./trainingCopy.ru";

export type { TrainingCopyKey };
/** The key's text in the language, placeholders filled in and plural forms chosen by `count`. */
export const trainingText = textLookup<TrainingCopyKey>({ en: trainingCopyEn, ru: trainingCopyRu });

export const answerLabel = textLookup<AnswerId>({ en: answerLabelsEn, ru: answerLabelsRu });

const SKILL_KEYS: Readonly<Record<EarTrainingSkillId, string>> = {
  eq: "Eq",
  gain: "Gain",
  pan: "Pan",
  filter: "Filter",
  "compression-ratio": "CompressionRatio",
  "compression-attack": "CompressionAttack",
  "compression-release": "CompressionRelease",
  distortion: "Distortion",
  delay: "Delay",
  reverb: "Reverb",
};

export function skillName(language: Language, skill: EarTrainingSkillId): string {
  return trainingText(language, `skill${SKILL_KEYS[skill]}` as TrainingCopyKey);
}

export function skillDescription(language: Language, skill: EarTrainingSkillId): string {
  return trainingText(language, `skill${SKILL_KEYS[skill]}Body` as TrainingCopyKey);
}

export function skillPrompt(language: Language, skill: EarTrainingSkillId): string {
  const name = SKILL_KEYS[skill];
  return trainingText(language, `${name.charAt(0).toLowerCase()}${name.slice(1)}Prompt` as TrainingCopyKey);
}

function formatNumber(language: Language, value: number, maximumFractionDigits = 3): string {
  return formatLanguageNumber(language, value, { maxDecimals: maximumFractionDigits });
}

/** 1000 Hz and above in kHz, below that in whole Hz. */
export function formatFrequency(language: Language, hz: number): string {
  return hz >= 1000 ? formatLanguageFrequency(language, hz, 3) : formatQuantity(language, Math.round(hz), "Hz");
}

const milliseconds = (seconds: number) => Math.round(seconds * 1000);

/** What B did, in words, for the feedback after an answer. */
export function roundExplanation(language: Language, round: ExerciseRound): string {
  const slow = round.correctAnswerId === "slow";
  switch (round.skill) {
    case "eq":
      return trainingText(language, round.gainDb > 0 ? "eqExplanationBoost" : "eqExplanationCut", {
        frequency: formatFrequency(language, round.frequencyHz),
      });
    case "gain":
      return trainingText(language, round.gainDb > 0 ? "gainExplanationLouder" : "gainExplanationQuieter", {
        amount: formatNumber(language, Math.abs(round.gainDb)),
      });
    case "pan":
      return trainingText(language, "panExplanation", { position: answerLabel(language, round.correctAnswerId) });
    case "filter":
      return trainingText(
        language,
        round.filterType === "low-pass" ? "filterLowPassExplanation" : "filterHighPassExplanation",
        { frequency: formatFrequency(language, round.cutoffHz) },
      );
    case "compression-ratio":
      return trainingText(language, "compressionRatioExplanation", { ratio: formatNumber(language, round.ratio) });
    case "compression-attack":
      return trainingText(
        language,
        slow ? "compressionAttackSlowExplanation" : "compressionAttackFastExplanation",
        { time: milliseconds(round.attackSeconds) },
      );
    case "compression-release":
      return trainingText(
        language,
        slow ? "compressionReleaseSlowExplanation" : "compressionReleaseFastExplanation",
        { time: milliseconds(round.releaseSeconds) },
      );
    case "distortion":
      return trainingText(language, "distortionExplanation", { amount: formatNumber(language, round.drive) });
    case "delay":
      return trainingText(language, "delayExplanation", { time: milliseconds(round.delaySeconds) });
    case "reverb":
      return trainingText(language, "reverbExplanation", { time: formatNumber(language, round.decaySeconds, 2) });
  }
}
