// Stores a result found on the Start screen in a new or an existing track project, one command
// after another: create the project, then the brief, or the profile and then the plan.
import type { AnalysisHistoryEntry } from "../../records/history";
import { creativeBriefDraftSchema, type CreativeBriefDraft } from "../../records/creative";
import type { ProductionPlan, ProductionProfile } from "../../records/production";
import type { TrackProject } from "../../records/projects";

/** The core commands and the native question the Start screen works with. */
export interface StartClient {
  loadProjects: () => Promise<TrackProject[]>;
  loadHistory: () => Promise<AnalysisHistoryEntry[]>;
  createProject: (name: string) => Promise<TrackProject[]>;
  setCreativeBrief: (projectId: string, brief: CreativeBriefDraft) => Promise<TrackProject[]>;
  setProductionProfile: (projectId: string, profile: ProductionProfile) => Promise<TrackProject[]>;
  setProductionPlan: (projectId: string, plan: ProductionPlan) => Promise<TrackProject[]>;
  /** The native yes/no question; true only for yes. */
  confirm: (message: string) => Promise<boolean>;
}

export type StartResult =
  | { kind: "direction"; brief: CreativeBriefDraft }
  | { kind: "production"; profile: ProductionProfile | null; plan: ProductionPlan | null };

export type StartSaveTarget = { target: "existing"; projectId: string } | { target: "new"; name: string };

export type StartSaveOutcome =
  | { kind: "saved"; projects: TrackProject[]; project: TrackProject }
  /** The user kept the project's stored direction or profile; nothing was changed. */
  | { kind: "kept" };

export interface StartSaveQuestions {
  replaceBrief: (projectName: string) => string;
  replaceProfile: (projectName: string) => string;
}

function isStored(value: unknown): boolean {
  return value !== null && value !== undefined;
}

/**
 * The creative context a plan saved to this project must carry: its brief's foundation, as the
 * direction engine restores it. The planner's logic stays in its own module until a plan is saved.
 */
export async function planContextFor(project: TrackProject): Promise<ProductionPlan["creativeContext"]> {
  const brief = creativeBriefDraftSchema.safeParse(project.creativeBrief);
  if (!brief.success) return null;
  const { creativeContextFromBrief } = await import("../production/planGenerator");
  return creativeContextFromBrief(brief.data);
}

export async function saveStartResult(
  client: StartClient,
  projects: readonly TrackProject[],
  target: StartSaveTarget,
  result: StartResult,
  questions: StartSaveQuestions,
): Promise<StartSaveOutcome> {
  if (result.kind === "production" && result.profile === null) {
    throw new Error("Production profile is missing");
  }
  let projectId: string;
  if (target.target === "new") {
    const known = new Set(projects.map((project) => project.id));
    const created = await client.createProject(target.name.trim());
    const project = created.find((candidate) => !known.has(candidate.id)) ?? created[0];
    if (project === undefined) {
      throw new Error("Project was not created");
    }
    projectId = project.id;
  } else {
    projectId = target.projectId;
    // Replacing a stored brief or profile drops the project's plan, so the user decides first.
    const existing = projects.find((project) => project.id === projectId);
    if (existing !== undefined) {
      const holdsResult = result.kind === "direction" ? isStored(existing.creativeBrief) : isStored(existing.productionProfile);
      const question = result.kind === "direction" ? questions.replaceBrief : questions.replaceProfile;
      if (holdsResult && !(await client.confirm(question(existing.name)))) {
        return { kind: "kept" };
      }
    }
  }

  let saved: TrackProject[];
  if (result.kind === "direction") {
    saved = await client.setCreativeBrief(projectId, result.brief);
  } else {
    saved = await client.setProductionProfile(projectId, result.profile as ProductionProfile);
    if (result.plan !== null) {
      const holder = saved.find((project) => project.id === projectId);
      const creativeContext = holder !== undefined ? await planContextFor(holder) : null;
      saved = await client.setProductionPlan(projectId, { ...result.plan, creativeContext });
    }
  }
  const project = saved.find((candidate) => candidate.id === projectId);
  if (project === undefined) {
    throw new Error("Saved project was not returned");
  }
  return { kind: "saved", projects: saved, project };
}
