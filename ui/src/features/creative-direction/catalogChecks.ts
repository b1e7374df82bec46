// Self-checks of the direction catalog, run before every recommendation so an edited catalog stops
// the engine with a readable list instead of producing results from broken data.
import {
  CREATIVE_FACETS,
  SIGNAL_FACET_WORDS,
  issuesText,
  type CreativeDirection,
  type CreativeDirectionCatalogData,
  type CreativeReferenceTrack,
  type CreativeSubgenre,
  type LocalizedText,
  type ValidationIssue,
} from "./catalogTypes";

const KEBAB_ID = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;
const ACCENT_SIGNAL = new RegExp(
  `^(?:${Object.values(SIGNAL_FACET_WORDS).join("|")}):[a-z0-9]+(?:-[a-z0-9]+)*$`,
);
const WEB_ADDRESS = /https?:\/\//i;
const REVIEW_DATE = /^\d{4}-\d{2}-\d{2}$/;
const PRODUCTION_TEXTS = [
  "groove",
  "drums",
  "bass",
  "harmony",
  "instruments",
  "vocal",
  "arrangement",
  "soundDesign",
] as const;

class IssueList {
  readonly issues: ValidationIssue[] = [];

  add(code: string, path: string, message: string): void {
    this.issues.push({ code, path, message });
  }

  text(path: string, value: string): void {
    if (value.trim() === "") {
      this.add("empty", path, "Text must not be empty.");
    }
  }

  localized(path: string, value: LocalizedText): void {
    this.text(`${path}.ru`, value.ru);
    this.text(`${path}.en`, value.en);
  }

  id(path: string, value: string): void {
    if (!KEBAB_ID.test(value)) {
      this.add("format", path, "ID must use lowercase kebab-case.");
    }
  }

  unique(path: string, values: readonly unknown[]): void {
    if (new Set(values).size !== values.length) {
      this.add("duplicate", path, "Values must be unique.");
    }
  }

  count(path: string, length: number, min: number, max: number, message: string): void {
    if (length < min || length > max) {
      this.add("count", path, message);
    }
  }
}

/** Every problem of the catalog, in rule order; empty for the published catalog. */
export function creativeCatalogIssues(catalog: CreativeDirectionCatalogData): ValidationIssue[] {
  const list = new IssueList();
  if (!Number.isInteger(catalog.catalogVersion) || catalog.catalogVersion <= 0) {
    list.add("range", "catalogVersion", "Catalog version must be a positive integer.");
  }
  list.count("directions", catalog.directions.length, 10, 15, "Catalog must contain 10-15 directions.");
  list.unique(
    "directions",
    catalog.directions.map((direction) => direction.id),
  );
  catalog.directions.forEach((direction, index) => {
    checkDirection(list, `directions[${index}]`, direction, catalog.status === "published");
  });
  return list.issues;
}

function checkDirection(list: IssueList, path: string, direction: CreativeDirection, published: boolean): void {
  list.id(`${path}.id`, direction.id);
  list.localized(`${path}.name`, direction.name);
  list.localized(`${path}.summary`, direction.summary);
  list.localized(`${path}.fitHint`, direction.fitHint);
  list.count(`${path}.subgenres`, direction.subgenres.length, 2, 5, "Direction must contain 2-5 subgenres.");
  list.unique(
    `${path}.subgenres`,
    direction.subgenres.map((subgenre) => subgenre.id),
  );
  direction.subgenres.forEach((subgenre, index) => {
    checkSubgenre(list, `${path}.subgenres[${index}]`, subgenre);
  });

  for (const facet of CREATIVE_FACETS) {
    const groupPath = `${path}.signals.${facet}`;
    const group = direction.signals[facet];
    if (group.length === 0) {
      list.add("empty", groupPath, "Signal group must not be empty.");
    }
    list.unique(
      groupPath,
      group.map((signal) => signal.id),
    );
    group.forEach((signal, index) => {
      if (signal.weight !== 1 && signal.weight !== 2 && signal.weight !== 3) {
        list.add("range", `${groupPath}[${index}].weight`, "Signal weight must be 1, 2 or 3.");
      }
    });
  }

  const production = direction.production;
  const { minBpm, maxBpm } = production.tempo;
  if (!Number.isFinite(minBpm) || !Number.isFinite(maxBpm) || minBpm < 40 || maxBpm > 220 || minBpm > maxBpm) {
    list.add("range", `${path}.production.tempo`, "Tempo orientation must stay within 40-220 BPM.");
  }
  list.localized(`${path}.production.tempo.feel`, production.tempo.feel);
  for (const member of PRODUCTION_TEXTS) {
    list.localized(`${path}.production.${member}`, production[member]);
  }
  list.count(
    `${path}.production.mixingRisks`,
    production.mixingRisks.length,
    2,
    5,
    "Production template must contain 2-5 mixing risks.",
  );
  production.mixingRisks.forEach((risk, index) => {
    list.localized(`${path}.production.mixingRisks[${index}]`, risk);
  });

  const curation = direction.referenceCuration;
  const curationPath = `${path}.referenceCuration`;
  if (published && curation.status !== "ready") {
    list.add("status", `${curationPath}.status`, "Published directions must have reviewed references.");
  }
  if (curation.status === "pending") {
    if (curation.tracks.length > 0) {
      list.add("status", `${curationPath}.tracks`, "Pending curation must not contain unreviewed tracks.");
    }
    return;
  }
  list.count(`${curationPath}.tracks`, curation.tracks.length, 3, 5, "Ready curation must contain 3-5 tracks.");
  list.unique(
    `${curationPath}.tracks`,
    curation.tracks.map((track) => track.id),
  );
  curation.tracks.forEach((track, index) => {
    checkTrack(list, `${curationPath}.tracks[${index}]`, track);
  });
}

function checkSubgenre(list: IssueList, path: string, subgenre: CreativeSubgenre): void {
  list.id(`${path}.id`, subgenre.id);
  list.localized(`${path}.name`, subgenre.name);
  list.localized(`${path}.distinction`, subgenre.distinction);
  list.count(
    `${path}.accentSignals`,
    subgenre.accentSignals.length,
    2,
    5,
    "Subgenre must contain 2-5 accent signals.",
  );
  list.unique(`${path}.accentSignals`, subgenre.accentSignals);
  subgenre.accentSignals.forEach((signal, index) => {
    if (!ACCENT_SIGNAL.test(signal)) {
      list.add("format", `${path}.accentSignals[${index}]`, "Accent signal must use facet:value format.");
    }
  });
}

function checkTrack(list: IssueList, path: string, track: CreativeReferenceTrack): void {
  list.id(`${path}.id`, track.id);
  list.text(`${path}.artist`, track.artist);
  list.text(`${path}.title`, track.title);
  list.text(`${path}.searchQuery`, track.searchQuery);
  if (WEB_ADDRESS.test(track.searchQuery)) {
    list.add("format", `${path}.searchQuery`, "Store a search query, not a platform URL.");
  }
  if (
    track.releaseYear !== null &&
    (!Number.isInteger(track.releaseYear) || track.releaseYear < 1900 || track.releaseYear > 2100)
  ) {
    list.add("range", `${path}.releaseYear`, "Release year is outside the supported range.");
  }
  if (track.preferredSearchPlatforms.length === 0) {
    list.add("empty", `${path}.preferredSearchPlatforms`, "At least one search platform is required.");
  }
  list.unique(`${path}.preferredSearchPlatforms`, track.preferredSearchPlatforms);
  list.count(`${path}.listenFor`, track.listenFor.length, 1, 3, "Reference must contain 1-3 listening goals.");
  list.unique(
    `${path}.listenFor`,
    track.listenFor.map((goal) => goal.focus),
  );
  track.listenFor.forEach((goal, index) => {
    list.localized(`${path}.listenFor[${index}].note`, goal.note);
  });
  if (!REVIEW_DATE.test(track.lastReviewedOn)) {
    list.add("format", `${path}.lastReviewedOn`, "Review date must use YYYY-MM-DD.");
  }
  if (track.rightsMode !== "metadata-and-search-only") {
    list.add("status", `${path}.rightsMode`, "Reference audio must not be bundled or copied.");
  }
}

/** Throws "Invalid creative direction catalog:" with one line per issue; returns when there is none. */
export function assertCreativeCatalog(catalog: CreativeDirectionCatalogData): void {
  const issues = creativeCatalogIssues(catalog);
  if (issues.length > 0) {
    throw new Error(issuesText("Invalid creative direction catalog:", issues));
  }
}
