// The Production tab of one project: the track planner, loaded on first visit. The profile and
// the plan are stored in the project as soon as the planner saves them.
import { ProductionProfileLoader } from "../production/ProductionProfileLoader";
import { musicalInsightContextFromProject } from "../production/musicalInsightContext";
import type { ProductionPlan, ProductionProfile } from "../../records/production";
import type { ProjectActions } from "./projectActions";
import { ProjectsClient } from "./projectsClient";
import type { TrackProject } from "../../records/projects";

export interface ProjectProductionTabProps {
  project: TrackProject;
  actions: ProjectActions;
}

export function ProjectProductionTab({ project, actions }: ProjectProductionTabProps) {
  const saveProfile = async (profile: ProductionProfile) => {
    actions.replaceProjects(await ProjectsClient.setProductionProfile(project.id, profile), project.id);
  };
  const savePlan = async (plan: ProductionPlan) => {
    actions.replaceProjects(await ProjectsClient.setProductionPlan(project.id, plan), project.id);
  };
  return (
    <div className="project-production-host" data-project={project.id}>
      <ProductionProfileLoader
        key={project.id}
        projectName={project.name}
        initialProfile={project.productionProfile}
        initialPlan={project.productionPlan}
        creativeBrief={project.creativeBrief}
        hasCreativeDirection={project.creativeBrief !== null}
        persistenceMode="project"
        onSave={saveProfile}
        onSavePlan={savePlan}
        musicalInsightContext={musicalInsightContextFromProject(project)}
        onStatusChange={actions.onStatusChange}
      />
    </div>
  );
}
