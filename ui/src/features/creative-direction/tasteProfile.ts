// The taste profile kept in the web view's local storage (not in the core's document). Every
// operation swallows storage failures: without storage the profile is simply not kept.
import { findCreativeDirection } from "./directionCatalog";

export const TASTE_PROFILE_KEY = "quenbar.creativeDirection.preferenceProfile";

export const EXPLORATIONS = ["familiar", "balanced", "surprising"] as const;
export type Exploration = (typeof EXPLORATIONS)[number];

export interface CreativePreferenceProfile {
  version: 1;
  favoriteDirectionIds: string[];
  exploration: Exploration;
}

/** The normalised profile of a stored text, or null when it is absent, malformed or has no favourite. */
export function parseTasteProfile(text: string | null | undefined): CreativePreferenceProfile | null {
  if (!text) {
    return null;
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) {
    return null;
  }
  const record = value as Record<string, unknown>;
  if (record.version !== 1 || !Array.isArray(record.favoriteDirectionIds)) {
    return null;
  }
  const exploration = record.exploration;
  if (typeof exploration !== "string" || !(EXPLORATIONS as readonly string[]).includes(exploration)) {
    return null;
  }
  const favorites: string[] = [];
  for (const id of record.favoriteDirectionIds) {
    if (typeof id === "string" && findCreativeDirection(id) !== undefined && !favorites.includes(id)) {
      favorites.push(id);
    }
  }
  if (favorites.length === 0) {
    return null;
  }
  return { version: 1, favoriteDirectionIds: favorites.slice(0, 3), exploration: exploration as Exploration };
}

function storage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function readTasteProfile(): CreativePreferenceProfile | null {
  try {
    return parseTasteProfile(storage()?.getItem(TASTE_PROFILE_KEY));
  } catch {
    return null;
  }
}

/** Stores the normalised profile; false when nothing survives normalising or storage fails. */
export function writeTasteProfile(profile: CreativePreferenceProfile): boolean {
  const normalized = parseTasteProfile(JSON.stringify(profile));
  if (normalized === null) {
    return false;
  }
  try {
    const target = storage();
    if (target === null) {
      return false;
    }
    target.setItem(TASTE_PROFILE_KEY, JSON.stringify(normalized));
    return true;
  } catch {
    return false;
  }
}

export function clearTasteProfile(): boolean {
  try {
    const target = storage();
    if (target === null) {
      return false;
    }
    target.removeItem(TASTE_PROFILE_KEY);
    return true;
  } catch {
    return false;
  }
}
