// Searching the reference library and reading the add form's fields.
import type { ReferenceEntry } from "../../records/references";

export const MAX_REFERENCE_TAGS = 20;

/** Accents, letter case and runs of spaces never matter to a search. */
export function normalizeSearchText(text: string): string {
  return text
    .normalize("NFKD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLocaleLowerCase()
    .replace(/\s+/g, " ")
    .trim();
}

/** Entries whose title, artist, file name and tags hold every word of the query, in their order. */
export function filterReferences(entries: readonly ReferenceEntry[], query: string): ReferenceEntry[] {
  const words = normalizeSearchText(query)
    .split(" ")
    .filter((word) => word !== "");
  if (words.length === 0) {
    return [...entries];
  }
  return entries.filter((entry) => {
    const text = normalizeSearchText([entry.title, entry.artist, entry.fileName, ...entry.tags].join(" "));
    return words.every((word) => text.includes(word));
  });
}

/** Comma-separated tags: trimmed, no empty ones, no repeats in another letter case, at most 20. */
export function parseReferenceTags(text: string): string[] {
  const tags: string[] = [];
  const seen = new Set<string>();
  for (const piece of text.split(",")) {
    if (tags.length === MAX_REFERENCE_TAGS) {
      break;
    }
    const tag = piece.trim();
    const key = tag.toLocaleLowerCase();
    if (tag === "" || seen.has(key)) {
      continue;
    }
    seen.add(key);
    tags.push(tag);
  }
  return tags;
}

/** The name without its last extension; a name whose only dot leads it stays whole. */
export function titleFromFileName(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}

/** A fresh analysis job id for each reference analysis. */
export function createReferenceJobId(): string {
  const digits = Math.random().toString(16).split(".")[1] ?? "0";
  return `reference-${Date.now()}-${digits}`;
}
