// The Direction tab of one project: the creative direction workspace, loaded on first visit and
// kept mounted (only hidden) while another project or tab is shown. Every result is stored in the
// project at once.
import { CreativeDirectionLoader } from "../creative-direction/CreativeDirectionLoader";
import { creativeBriefDraftSchema, type CreativeBriefDraft } from "../creative-direction/creativeBrief";
import { ProjectsClient } from "./projectsClient";
import type { TrackProject } from "./projectTypes";
import type { ProjectActions } from "./projectActions";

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

export function ProjectDirectionTab({ project, hidden, actions }: ProjectDirectionTabProps) {
  const saveBrief = async (brief: CreativeBriefDraft | null) => {
    actions.replaceProjects(await ProjectsClient.setCreativeBrief(project.id, brief), project.id);
  };
  return (
    <div className="project-direction-host" hidden={hidden} data-project={project.id}>
      <CreativeDirectionLoader
        language={actions.language}
        projectName={project.name}
        initialBrief={storedCreativeBrief(project)}
        persistenceMode="project"
        onSave={saveBrief}
      />
    </div>
  );
}
