// The shapes of the direction catalog and the questionnaire. Every user-facing text is a pair of
// both interface languages.
import type { CreativeReferencePlatform } from "../../records/creative";

export interface LocalizedText {
  ru: string;
  en: string;
}

/** The seven answer facets, in the engine's order. */
export const CREATIVE_FACETS = [
  "moods",
  "energies",
  "grooves",
  "densities",
  "vocals",
  "instruments",
  "contexts",
] as const;
export type CreativeFacet = (typeof CREATIVE_FACETS)[number];

/** The singular facet words of accent signals ("groove:swung"), in facet order. */
export const SIGNAL_FACET_WORDS: Readonly<Record<CreativeFacet, string>> = {
  moods: "mood",
  energies: "energy",
  grooves: "groove",
  densities: "density",
  vocals: "vocal",
  instruments: "instrument",
  contexts: "context",
};

export interface CreativeSignal {
  id: string;
  /** 1 to 3; 3 is the strongest link. */
  weight: number;
}

export type CreativeSignals = Record<CreativeFacet, CreativeSignal[]>;

export interface CreativeSubgenre {
  id: string;
  name: LocalizedText;
  distinction: LocalizedText;
  /** "facet:value" with a singular facet word. */
  accentSignals: string[];
}

export interface CreativeProductionTemplate {
  tempo: { minBpm: number; maxBpm: number; feel: LocalizedText };
  groove: LocalizedText;
  drums: LocalizedText;
  bass: LocalizedText;
  harmony: LocalizedText;
  instruments: LocalizedText;
  vocal: LocalizedText;
  arrangement: LocalizedText;
  soundDesign: LocalizedText;
  mixingRisks: LocalizedText[];
}

export const LISTENING_FOCUSES = [
  "rhythm",
  "arrangement",
  "vocal",
  "dynamics",
  "sound-design",
  "low-end",
  "texture",
] as const;
export type ListeningFocus = (typeof LISTENING_FOCUSES)[number];

export interface ListeningGoal {
  focus: ListeningFocus;
  note: LocalizedText;
}

/** A published recording the user is pointed to; only its metadata, never audio. */
export interface CreativeReferenceTrack {
  id: string;
  artist: string;
  title: string;
  releaseYear: number | null;
  searchQuery: string;
  preferredSearchPlatforms: CreativeReferencePlatform[];
  listenFor: ListeningGoal[];
  lastReviewedOn: string;
  rightsMode: string;
}

export interface ReferenceCuration {
  status: "ready" | "pending";
  tracks: CreativeReferenceTrack[];
}

export interface CreativeDirection {
  id: string;
  name: LocalizedText;
  summary: LocalizedText;
  fitHint: LocalizedText;
  subgenres: CreativeSubgenre[];
  signals: CreativeSignals;
  production: CreativeProductionTemplate;
  referenceCuration: ReferenceCuration;
}

export interface CreativeDirectionCatalogData {
  catalogVersion: number;
  status: "published" | "draft";
  directions: CreativeDirection[];
}

export interface CreativeQuestionOption {
  id: string;
  label: LocalizedText;
  description: LocalizedText;
}

export interface CreativeQuestion {
  question: LocalizedText;
  hint: LocalizedText;
  minSelections: number;
  maxSelections: number;
  options: CreativeQuestionOption[];
}

export type CreativeQuestionnaireData = Record<CreativeFacet, CreativeQuestion>;

/** One problem found by a catalog, answer or profile check. */
export interface ValidationIssue {
  code: string;
  path: string;
  message: string;
}

/** The asserting form's text: a heading line, then "- path: message" per issue. */
export function issuesText(heading: string, issues: readonly ValidationIssue[]): string {
  return [heading, ...issues.map((issue) => `- ${issue.path}: ${issue.message}`)].join("\n");
}
