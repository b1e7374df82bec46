import type { TrackProject } from "../../records/projects";

/** The options of a menu that picks one of the projects, in list order. */
export function ProjectOptions({ projects }: { projects: readonly TrackProject[] }) {
  return (
    <>
      {projects.map((project) => (
        <option key={project.id} value={project.id}>
          {project.name}
        </option>
      ))}
    </>
  );
}
