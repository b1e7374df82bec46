// Lookup of the creative texts and the label functions of the engine's vocabulary.
import type { Language } from "../../i18n/translate";
import { textLookup } from "../../i18n/textTables";
import type { CreativeFacet, ListeningFocus, LocalizedText } from "./catalogTypes";
import type { CreativeRecommendationRole, CreativeReferencePlatform } from "../../records/creative";
import { creativeCopyEn, type CreativeCopyKey } from "./creativeCopy.en";
import { creativeCopyRu } from "./creativeCopy.ru";
import type { MatchStrength } from "./recommendationEngine";

export type { CreativeCopyKey };

/** The language's text, else the English one, else ""; placeholders given a value are filled. */
export const translateCreative = textLookup<CreativeCopyKey>({ en: creativeCopyEn, ru: creativeCopyRu });

export function localizedText(language: Language, text: LocalizedText): string {
  return text[language];
}

export function creativeRoleLabel(language: Language, role: CreativeRecommendationRole): string {
  return translateCreative(language, `creative.role.${role}`);
}

export function creativeRoleBody(language: Language, role: CreativeRecommendationRole): string {
  return translateCreative(language, `creative.role.${role}Body`);
}

export function creativeStrengthLabel(language: Language, strength: MatchStrength): string {
  return translateCreative(language, `creative.strength.${strength}`);
}

export function creativeFacetLabel(language: Language, facet: CreativeFacet): string {
  return translateCreative(language, `creative.facet.${facet}`);
}

const FOCUS_KEYS: Readonly<Record<ListeningFocus, CreativeCopyKey>> = {
  rhythm: "creative.referenceFocus.rhythm",
  arrangement: "creative.referenceFocus.arrangement",
  vocal: "creative.referenceFocus.vocal",
  dynamics: "creative.referenceFocus.dynamics",
  "sound-design": "creative.referenceFocus.soundDesign",
  "low-end": "creative.referenceFocus.lowEnd",
  texture: "creative.referenceFocus.texture",
};

export function creativeFocusLabel(language: Language, focus: ListeningFocus): string {
  return translateCreative(language, FOCUS_KEYS[focus]);
}

const PLATFORM_KEYS: Readonly<Record<CreativeReferencePlatform, CreativeCopyKey>> = {
  "yandex-music": "creative.platform.yandexMusic",
  spotify: "creative.platform.spotify",
  "apple-music": "creative.platform.appleMusic",
  "youtube-music": "creative.platform.youtubeMusic",
};

// The service most listeners of the language use is offered first.
const DEFAULT_PLATFORMS: Readonly<Record<Language, CreativeReferencePlatform>> = {
  en: "spotify",
  ru: "yandex-music",
};

export function defaultPlatform(language: Language): CreativeReferencePlatform {
  return DEFAULT_PLATFORMS[language];
}

export function creativePlatformLabel(language: Language, platform: CreativeReferencePlatform): string {
  return translateCreative(language, PLATFORM_KEYS[platform]);
}
