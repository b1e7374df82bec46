// The Files tab: paths of related files (stems, sessions, artwork) kept with the project.
import { Button } from "../../components/UiKit";
import { useT } from "../../i18n/LanguageContext";
import { confirmDialog } from "../../platform/bridge";
import { ProjectsClient, fileNameOfPath } from "./projectsClient";
import type { TrackProject } from "../../records/projects";
import { RevealButton } from "./RevealButton";
import { isKnownMissing, type ProjectActions } from "./projectActions";

export function ProjectFilesTab({ project, actions }: { project: TrackProject; actions: ProjectActions }) {
  const t = useT();
  const { busy, availability } = actions;

  const addFile = async () => {
    let path: string | null;
    try {
      path = await ProjectsClient.chooseLinkedFile();
    } catch (error) {
      actions.showError(error);
      return;
    }
    if (path !== null) {
      const chosen = path;
      await actions.runBusy(() => ProjectsClient.addLinkedFile(project.id, fileNameOfPath(chosen), chosen), {
        successKey: "projects.linkedFileAdded",
      });
    }
  };

  const removeFile = async (fileId: string) => {
    if (await confirmDialog(t("projects.linkedFileDeleteConfirm"))) {
      await actions.runBusy(() => ProjectsClient.deleteLinkedFile(project.id, fileId), {
        successKey: "projects.linkedFileDeleted",
      });
    }
  };

  return (
    <section className="project-linked-files">
      <div className="project-section-heading">
        <div>
          <h3>{t("projects.linkedFiles")}</h3>
          <p>{t("projects.linkedFilesHint")}</p>
        </div>
        <Button variant="secondary" disabled={busy} onClick={() => void addFile()}>
          {t("projects.addLinkedFile")}
        </Button>
      </div>
      {project.linkedFiles.length === 0 ? (
        <p className="project-empty-note">{t("projects.noLinkedFiles")}</p>
      ) : (
        <ul className="project-linked-file-list">
          {project.linkedFiles.map((file) => {
            const missing = isKnownMissing(availability, file.path);
            return (
              <li key={file.id} data-missing={missing}>
                <div>
                  <strong>{file.label}</strong>
                  <small title={file.path}>{file.path}</small>
                  {missing ? <em className="project-file-missing">{t("projects.fileMissing")}</em> : null}
                </div>
                <RevealButton path={file.path} disabled={busy || missing} actions={actions} />
                <Button variant="ghost" disabled={busy} onClick={() => void removeFile(file.id)}>
                  {t("projects.removeLinkedFile")}
                </Button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
