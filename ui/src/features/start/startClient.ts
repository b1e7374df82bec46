// The Start screen's calls into the core, through the page's typed bridge.
import { confirmDialog, invoke } from "../../platform/bridge";
import type { StartClient } from "./startSave";

export const startClient: StartClient = {
  loadProjects: () => invoke("load_track_projects"),
  loadHistory: () => invoke("load_analysis_history"),
  createProject: (name) => invoke("create_track_project", { name }),
  setCreativeBrief: (projectId, creativeBrief) => invoke("set_project_creative_brief", { projectId, creativeBrief }),
  setProductionProfile: (projectId, productionProfile) =>
    invoke("set_project_production_profile", { projectId, productionProfile }),
  setProductionPlan: (projectId, productionPlan) => invoke("set_project_production_plan", { projectId, productionPlan }),
  confirm: (message) => confirmDialog(message),
};
