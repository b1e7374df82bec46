// Who holds the work when: the intent's areas in order with their DAWs, one transfer at every change
// of DAW and one final delivery from the DAW that exports.
import { profileProblems } from "./profileChecks";
import type { ProductionDawId, ProductionProfile, WorkflowArea } from "../../records/production";
import { requiredWorkflowAreas } from "./workflowSplits";

export interface HandoffRouteEntry {
  area: WorkflowArea;
  dawId: ProductionDawId;
}

export interface HandoffSegment {
  dawId: ProductionDawId;
  areas: WorkflowArea[];
}

export interface HandoffRun {
  id: string;
  kind: "transfer" | "delivery";
  sourceDawId: ProductionDawId;
  destinationDawId: ProductionDawId | null;
  afterArea: WorkflowArea;
  beforeArea: WorkflowArea | null;
}

export interface HandoffRoute {
  route: HandoffRouteEntry[];
  segments: HandoffSegment[];
  runs: HandoffRun[];
}

function lastArea(segment: HandoffSegment | undefined): WorkflowArea {
  const area = segment?.areas[segment.areas.length - 1];
  if (!area) throw new Error("Expected a non-empty handoff route segment.");
  return area;
}

function firstArea(segment: HandoffSegment | undefined): WorkflowArea {
  const area = segment?.areas[0];
  if (!area) throw new Error("Expected a non-empty handoff route segment.");
  return area;
}

export function buildHandoffRoute(profile: ProductionProfile): HandoffRoute {
  const problems = profileProblems(profile);
  if (problems.length > 0) {
    throw new Error(`Invalid production profile: ${problems.join("; ")}`);
  }
  const owners = new Map<WorkflowArea, ProductionDawId>();
  for (const assignment of profile.workflowSplit.assignments) {
    for (const area of assignment.areas) owners.set(area, assignment.dawId);
  }
  const route = requiredWorkflowAreas(profile.projectIntent).map((area) => {
    const dawId = owners.get(area);
    if (!dawId) throw new Error(`Workflow area ${area} has no DAW assignment.`);
    return { area, dawId };
  });
  if (route.length === 0) throw new Error("Expected a non-empty handoff route.");

  const segments: HandoffSegment[] = [];
  for (const entry of route) {
    const current = segments[segments.length - 1];
    if (current && current.dawId === entry.dawId) current.areas.push(entry.area);
    else segments.push({ dawId: entry.dawId, areas: [entry.area] });
  }

  const runs: HandoffRun[] = [];
  for (let index = 1; index < segments.length; index += 1) {
    const source = segments[index - 1]!;
    const destination = segments[index]!;
    runs.push({
      id: `transfer-${index}-${source.dawId}-${destination.dawId}`,
      kind: "transfer",
      sourceDawId: source.dawId,
      destinationDawId: destination.dawId,
      afterArea: lastArea(source),
      beforeArea: firstArea(destination),
    });
  }
  const exportEntry = route.find((entry) => entry.area === "export") ?? route[route.length - 1]!;
  runs.push({
    id: `delivery-${exportEntry.dawId}`,
    kind: "delivery",
    sourceDawId: exportEntry.dawId,
    destinationDawId: null,
    afterArea: exportEntry.area,
    beforeArea: null,
  });
  return { route, segments, runs };
}
