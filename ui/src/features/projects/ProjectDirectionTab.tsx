// The Direction tab of one project: the creative direction workspace, loaded on first visit and
// kept mounted (only hidden) while another project or tab is shown. Every result is stored in the
// project at once.
import { CreativeDirectionLoader } from "../creative-direction/CreativeDirectionLoader";
import { creativeBriefDraftSchema, type CreativeBriefDraft } from "../../records/creative";
import { useT } from "../../i18n/LanguageContext";
import { confirmDialog } from "../../platform/bridge";
import { CANCELLED, type ProjectActions } from "./projectActions";
import { ProjectsClient } from "./projectsClient";
import type { TrackProject } from "../../records/projects";

export interface ProjectDirectionTabProps {
  project: TrackProject;
  hidden: boolean;
  actions: ProjectActions;
}

/** The stored brief when it reads as one; anything else starts the direction afresh. */
export function storedCreativeBrief(project: TrackProject): CreativeBriefDraft | null {
  const parsed = creativeBriefDraftSchema.safeParse(project.creativeBrief);
  return parsed.success ? parsed.data : null;
}

/** The core drops the track plan when the brief changes, since the plan was built from it. */
export function briefChangeDropsPlan(project: Pick<TrackProject, "creativeBrief" | "productionPlan">, brief: CreativeBriefDraft | null) {
  return project.productionPlan !== null && JSON.stringify(project.creativeBrief) !== JSON.stringify(brief);
}

export function ProjectDirectionTab({ project, hidden, actions }: ProjectDirectionTabProps) {
  const t = useT();
  const saveBrief = async (brief: CreativeBriefDraft | null) => {
    if (
      briefChangeDropsPlan(project, brief) &&
      !(await confirmDialog(t("home.replaceBriefConfirm", { project: project.name })))
    ) {
      // Declined: the project keeps its brief and plan; the workspace offers to save again.
      throw CANCELLED;
    }
    actions.replaceProjects(await ProjectsClient.setCreativeBrief(project.id, brief), project.id);
  };
  return (
    <div className="project-direction-host" hidden={hidden} data-project={project.id}>
      <CreativeDirectionLoader
        projectName={project.name}
        initialBrief={storedCreativeBrief(project)}
        persistenceMode="project"
        onSave={saveBrief}
      />
    </div>
  );
}
