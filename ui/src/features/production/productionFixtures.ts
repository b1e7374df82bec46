// Profiles shared by the planner's tests.
import type { ProductionProfile } from "../../records/production";

export function vocalProfile(overrides: Partial<ProductionProfile> = {}): ProductionProfile {
  return {
    profileVersion: 1,
    projectIntent: "full-vocal-track",
    productionStage: "idea",
    workflowSplit: {
      assignments: [
        { dawId: "fl-studio", areas: ["beat-production", "arrangement", "vocal-recording", "vocal-editing"] },
        { dawId: "ableton-live", areas: ["mixing", "mastering", "export"] },
      ],
    },
    pluginBudget: "free-allowed",
    experienceLevel: "independent",
    materialReadiness: "not-yet",
    ...overrides,
  };
}

export function beatProfile(overrides: Partial<ProductionProfile> = {}): ProductionProfile {
  return {
    profileVersion: 1,
    projectIntent: "beat",
    productionStage: "arrangement",
    workflowSplit: { assignments: [{ dawId: "other", areas: ["beat-production", "arrangement", "mixing", "mastering", "export"] }] },
    pluginBudget: "stock-only",
    experienceLevel: "beginner",
    materialReadiness: "stems",
    ...overrides,
  };
}
