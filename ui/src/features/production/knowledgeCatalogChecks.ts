// The structural check of the knowledge catalog, run before every plan is generated.
import type { LocalizedText, ValidationIssue } from "../creative-direction/catalogTypes";
import type { ProductionKnowledgeCatalogData } from "./knowledgeCatalog";
import { isOneOf } from "./productionVocabulary";
import { PRODUCTION_STAGES, PROJECT_INTENTS, WORKFLOW_AREAS } from "../../records/production";

const KEBAB_CASE = /^[a-z0-9]+(?:-[a-z0-9]+)*$/;

function issue(code: string, path: string, message: string): ValidationIssue {
  return { code, path, message };
}

function textIssues(text: LocalizedText | undefined, path: string): ValidationIssue[] {
  return (["ru", "en"] as const)
    .filter((language) => typeof text?.[language] !== "string" || text[language].trim() === "")
    .map((language) => issue("empty", `${path}.${language}`, "Value must not be empty."));
}

export function catalogIssues(catalog: ProductionKnowledgeCatalogData): ValidationIssue[] {
  const issues: ValidationIssue[] = [];
  if (!Number.isInteger(catalog.catalogVersion) || catalog.catalogVersion < 1) {
    issues.push(issue("version", "catalogVersion", "Catalog version must be a positive integer."));
  }
  if (catalog.status !== "draft" && catalog.status !== "published") {
    issues.push(issue("unknown", "status", `Unknown catalog status: ${String(catalog.status)}.`));
  }
  const entries = catalog.entries;
  if (catalog.status === "published" && entries.length === 0) {
    issues.push(issue("empty", "entries", "Published production knowledge catalog must not be empty."));
  }
  const ids = new Set<string>();
  entries.forEach((entry, i) => {
    if (ids.has(entry.id)) issues.push(issue("duplicate", `entries[${i}]`, `Duplicate value: ${entry.id}.`));
    ids.add(entry.id);
  });
  const sequences = new Set<string>();
  entries.forEach((entry, i) => {
    const sequence = String(entry.sequence);
    if (sequences.has(sequence)) {
      issues.push(issue("duplicate", `entries.sequence[${i}]`, `Duplicate value: ${sequence}.`));
    }
    sequences.add(sequence);
  });
  entries.forEach((entry, i) => {
    const path = `entries[${i}]`;
    if (!KEBAB_CASE.test(entry.id)) {
      issues.push(issue("unknown", `${path}.id`, "Identifier must use lowercase kebab-case."));
    }
    if (!isOneOf(WORKFLOW_AREAS, entry.workflowArea)) {
      issues.push(issue("unknown", `${path}.workflowArea`, `Unknown value: ${String(entry.workflowArea)}.`));
    }
    if (!isOneOf(PRODUCTION_STAGES, entry.stage)) {
      issues.push(issue("unknown", `${path}.stage`, `Unknown value: ${String(entry.stage)}.`));
    }
    if (!Number.isInteger(entry.sequence) || entry.sequence < 1 || entry.sequence > 10000) {
      issues.push(issue("range", `${path}.sequence`, "Sequence must be an integer from 1 to 10000."));
    }
    if (i > 0 && !(entry.sequence > entries[i - 1]!.sequence)) {
      issues.push(issue("range", `${path}.sequence`, "Published knowledge entries must be ordered by sequence."));
    }
    if (entry.appliesToIntents.length === 0) {
      issues.push(issue("empty", `${path}.appliesToIntents`, "Select at least one value."));
    }
    entry.appliesToIntents.forEach((intent, j) => {
      const intentPath = `${path}.appliesToIntents[${j}]`;
      if (entry.appliesToIntents.indexOf(intent) !== j) {
        issues.push(issue("duplicate", intentPath, `Duplicate value: ${intent}.`));
      }
      if (!isOneOf(PROJECT_INTENTS, intent)) issues.push(issue("unknown", intentPath, `Unknown value: ${String(intent)}.`));
    });
    issues.push(...textIssues(entry.title, `${path}.title`));
    issues.push(...textIssues(entry.outcome, `${path}.outcome`));
    issues.push(...textIssues(entry.completion, `${path}.completion`));
    if (entry.guidance.length === 0) {
      issues.push(issue("empty", `${path}.guidance`, "Localized content must not be empty."));
    }
    entry.guidance.forEach((item, j) => issues.push(...textIssues(item, `${path}.guidance[${j}]`)));
  });
  return issues;
}
