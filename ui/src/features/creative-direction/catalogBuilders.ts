// Compact constructors for the catalog's data files, so each direction reads like its table row.
import { CREATIVE_REFERENCE_PLATFORMS } from "../../records/creative";
import type {
  CreativeReferenceTrack,
  CreativeSignal,
  CreativeSubgenre,
  ListeningFocus,
  LocalizedText,
} from "./catalogTypes";

export const text = (en: string, ru: string): LocalizedText => ({ en, ru });

/** "warm 3, dark 2" -> [{id: "warm", weight: 3}, {id: "dark", weight: 2}], in the written order. */
export function signalList(row: string): CreativeSignal[] {
  return row.split(",").map((part) => {
    const [id = "", weight = ""] = part.trim().split(" ");
    return { id, weight: Number(weight) };
  });
}

export function subgenre(
  id: string,
  name: LocalizedText,
  distinction: LocalizedText,
  accentSignals: string[],
): CreativeSubgenre {
  return { id, name, distinction, accentSignals };
}

/** Kebab form of artist and title: apostrophes dropped, every other run of non-alphanumerics one hyphen. */
export function referenceTrackId(artist: string, title: string): string {
  return `${artist} ${title}`
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/['’]/g, "")
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
}

export type GoalRow = [focus: ListeningFocus, en: string, ru: string];

/** A reviewed reference recording: searchable in all four services, metadata only. */
export function referenceTrack(
  artist: string,
  title: string,
  releaseYear: number | null,
  goals: GoalRow[],
): CreativeReferenceTrack {
  return {
    id: referenceTrackId(artist, title),
    artist,
    title,
    releaseYear,
    searchQuery: `${artist} ${title}`,
    preferredSearchPlatforms: [...CREATIVE_REFERENCE_PLATFORMS],
    listenFor: goals.map(([focus, en, ru]) => ({ focus, note: text(en, ru) })),
    lastReviewedOn: "2026-07-18",
    rightsMode: "metadata-and-search-only",
  };
}
