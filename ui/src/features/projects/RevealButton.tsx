// Show in Folder: the file manager can take seconds to answer, so the press is answered at once
// and a failure is told where the user is looking, not at the end of the page.
import { LoaderCircle } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { Button } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import type { ProjectActions } from "./projectActions";
import { ProjectsClient } from "./projectsClient";

export interface RevealButtonProps {
  path: string;
  disabled: boolean;
  actions: ProjectActions;
}

export function RevealButton({ path, disabled, actions }: RevealButtonProps) {
  const language = useLanguage();
  const t = useT();
  const [opening, setOpening] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const reveal = async () => {
    setOpening(true);
    actions.onStatusChange(t("projects.revealing"), "info");
    try {
      await ProjectsClient.reveal(path);
    } catch (error) {
      actions.onStatusChange(describeCommandError(language, error), "danger");
    } finally {
      if (mounted.current) {
        setOpening(false);
      }
    }
  };

  return (
    <Button variant="ghost" disabled={disabled || opening} aria-busy={opening || undefined} onClick={() => void reveal()}>
      {opening ? <LoaderCircle className="ui-spinner" aria-hidden="true" size={16} /> : null}
      {t("projects.revealInFinder")}
    </Button>
  );
}
