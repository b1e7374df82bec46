// The interface's production profile checks. `profileProblems` accepts exactly the profiles the core
// accepts; it lists every problem where the core reports only the first.
import { issuesText, type ValidationIssue } from "../creative-direction/catalogTypes";
import { findIntentOption } from "./productionOptionsCatalog";
import {
  DAW_IDS,
  EXPERIENCE_LEVELS,
  MATERIAL_READINESS,
  PLUGIN_BUDGETS,
  PRODUCTION_STAGES,
  PROJECT_INTENTS,
  WORKFLOW_AREAS,
  type ProductionProfile,
} from "../../records/production";
import { isOneOf } from "./productionVocabulary";

type Loose = Record<string, unknown>;

function isObject(value: unknown): value is Loose {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function issue(code: string, path: string, message: string): ValidationIssue {
  return { code, path, message };
}

const unknownValue = (path: string, value: unknown) => issue("unknown", path, `Unknown value: ${String(value)}.`);
const duplicateValue = (path: string, value: unknown) => issue("duplicate", path, `Duplicate value: ${String(value)}.`);

export function profileIssues(profile: unknown): ValidationIssue[] {
  if (!isObject(profile)) {
    return [issue("type", "profile", "Production profile must be an object.")];
  }
  const issues: ValidationIssue[] = [];
  if (profile.profileVersion !== 1) {
    issues.push(issue("version", "profileVersion", "Expected production profile version 1."));
  }
  const intentValid = isOneOf(PROJECT_INTENTS, profile.projectIntent);
  if (!intentValid) issues.push(unknownValue("projectIntent", profile.projectIntent));
  if (!isOneOf(PRODUCTION_STAGES, profile.productionStage)) {
    issues.push(unknownValue("productionStage", profile.productionStage));
  }
  if (!isOneOf(PLUGIN_BUDGETS, profile.pluginBudget)) issues.push(unknownValue("pluginBudget", profile.pluginBudget));

  const split = profile.workflowSplit;
  if (!isObject(split)) {
    issues.push(issue("type", "workflowSplit", "Workflow split must be an object."));
    return issues;
  }
  const assignments = split.assignments;
  if (!Array.isArray(assignments)) {
    issues.push(issue("type", "workflowSplit.assignments", "Workflow assignments must be an array."));
    return issues;
  }
  if (assignments.length < 1 || assignments.length > 2) {
    issues.push(issue("count", "workflowSplit.assignments", "Select between 1 and 2 DAWs."));
  }

  const validDaws: string[] = [];
  const validAreas: string[] = [];
  assignments.forEach((assignment: unknown, index) => {
    const path = `workflowSplit.assignments[${index}]`;
    if (!isObject(assignment)) {
      issues.push(issue("type", path, "Workflow assignment must be an object."));
      return;
    }
    if (isOneOf(DAW_IDS, assignment.dawId)) validDaws.push(assignment.dawId);
    else issues.push(unknownValue(`${path}.dawId`, assignment.dawId));
    const areas = assignment.areas;
    if (!Array.isArray(areas)) {
      issues.push(issue("type", `${path}.areas`, "Workflow areas must be an array."));
      return;
    }
    if (areas.length === 0) {
      issues.push(issue("empty", `${path}.areas`, "Every selected DAW must own at least one workflow area."));
    }
    const seen = new Set<string>();
    areas.forEach((area: unknown, areaIndex) => {
      const areaPath = `${path}.areas[${areaIndex}]`;
      if (!isOneOf(WORKFLOW_AREAS, area)) {
        issues.push(unknownValue(areaPath, area));
        return;
      }
      if (seen.has(area)) issues.push(duplicateValue(areaPath, area));
      seen.add(area);
      validAreas.push(area);
    });
  });

  validDaws.forEach((dawId, k) => {
    if (validDaws.indexOf(dawId) !== k) issues.push(duplicateValue(`workflowSplit.assignments.dawId[${k}]`, dawId));
  });
  validAreas.forEach((area, k) => {
    if (validAreas.indexOf(area) !== k) issues.push(duplicateValue(`workflowSplit.assignments.areas[${k}]`, area));
  });

  if (intentValid) {
    const intent = findIntentOption(profile.projectIntent as string);
    if (!intent) {
      issues.push(
        issue("unknown", "projectIntent", `Missing foundation definition for project intent: ${String(profile.projectIntent)}.`),
      );
    } else {
      const assigned = new Set(validAreas);
      for (const area of intent.requiredWorkflowAreas) {
        if (!assigned.has(area)) {
          issues.push(issue("missing", "workflowSplit.assignments.areas", `Required workflow area is not assigned: ${area}.`));
        }
      }
      const required = new Set<string>(intent.requiredWorkflowAreas);
      for (const area of new Set(validAreas)) {
        if (!required.has(area)) {
          issues.push(
            issue("unexpected", "workflowSplit.assignments.areas", `Workflow area does not apply to ${intent.id}: ${area}.`),
          );
        }
      }
    }
  }
  return issues;
}

export function assertProfileShape(profile: unknown): void {
  const issues = profileIssues(profile);
  if (issues.length > 0) {
    throw new Error(issuesText("Invalid production profile:", issues));
  }
}

/** Every problem of a profile, as "path: message" texts; empty exactly when the core accepts it. */
export function profileProblems(profile: unknown): string[] {
  if (!isObject(profile)) {
    return ["profile must be an object"];
  }
  const problems = profileIssues(profile).map((found) => `${found.path}: ${found.message}`);
  if (!isOneOf(EXPERIENCE_LEVELS, profile.experienceLevel)) {
    problems.push("experienceLevel: unknown value");
  }
  if (!isOneOf(MATERIAL_READINESS, profile.materialReadiness)) {
    problems.push("materialReadiness: unknown value");
  } else if (
    (profile.projectIntent === "beat" || profile.projectIntent === "instrumental") &&
    profile.materialReadiness !== "not-yet" &&
    profile.materialReadiness !== "stems"
  ) {
    problems.push("materialReadiness: value does not apply to project intent");
  }
  return problems;
}

export function isUsableProfile(profile: unknown): profile is ProductionProfile {
  return profileProblems(profile).length === 0;
}
