// Stored texts written in one form for every language (export findings, codec names from the
// core) read in the interface language when shown: "48 kHz" is "48 кГц" on a Russian screen.
import { formatNumber, unitText, type Unit } from "./format";
import { supportedLanguage } from "./locale";

// The stored texts are already in the English form.
const STORED_FORM = "en";

const CODEC_WORDS_RU: Readonly<Record<string, string>> = {
  // As short as the English names: the metadata cells are narrow.
  "PCM integer": "PCM, целые",
  "IEEE float": "IEEE, дробные",
  "PCM big-endian": "PCM, BE-порядок",
  "PCM little-endian": "PCM, LE-порядок",
};

const QUANTITY = /(-?\d+(?:\.\d+)?) (kHz|Hz|KB|MB)(?![\p{L}])/gu;
const BIT_DEPTH = /(\d+)-bit\b/g;
const BITRATE = /(\d+) kbps\b/g;

/** The text with its plain numbers, units and codec words in the language's form. */
export function localizedPlainText(language: string, text: string): string {
  if (supportedLanguage(language) === STORED_FORM) {
    return text;
  }
  const codec = CODEC_WORDS_RU[text];
  if (codec !== undefined) {
    return codec;
  }
  return text
    .replace(QUANTITY, (_match, number: string, unit: Unit) => {
      const decimals = number.split(".")[1]?.length ?? 0;
      return `${formatNumber(language, Number(number), { decimals })} ${unitText(language, unit)}`;
    })
    .replace(BIT_DEPTH, (_match, bits: string) => `${bits} ${unitText(language, "bit")}`)
    .replace(BITRATE, (_match, kbps: string) => `${kbps} кбит/с`);
}

/** Each replacement of a stored finding in the language's form. */
export function localizedReplacements(language: string, values: Readonly<Record<string, string>>): Record<string, string> {
  return Object.fromEntries(Object.entries(values).map(([name, value]) => [name, localizedPlainText(language, value)]));
}
