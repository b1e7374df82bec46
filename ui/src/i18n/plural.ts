import { formattingLocale } from "./locale";

/**
 * A block such as {one:check|other:checks} in a catalog text: the word forms for each plural
 * category of the language (Intl.PluralRules names them: zero, one, two, few, many, other).
 */
const PLURAL_BLOCK = /\{((?:zero|one|two|few|many|other):[^{}]*)\}/g;

/** The categories each plural block of a text names, block by block. */
export function pluralBlockCategories(text: string): string[][] {
  return [...text.matchAll(PLURAL_BLOCK)].map((match) => [...pluralForms(match[1] ?? "").keys()]);
}

function pluralForms(block: string): Map<string, string> {
  return new Map(
    block.split("|").map((form) => {
      const colon = form.indexOf(":");
      return [form.slice(0, colon), form.slice(colon + 1)] as const;
    }),
  );
}

/** Puts in each plural block the form the language's rules choose for this count ("other" when it lacks one). */
export function selectPluralForms(language: string, text: string, count: number): string {
  const category = new Intl.PluralRules(formattingLocale(language)).select(count);
  return text.replace(PLURAL_BLOCK, (_block, forms: string) => {
    const table = pluralForms(forms);
    return table.get(category) ?? table.get("other") ?? "";
  });
}
