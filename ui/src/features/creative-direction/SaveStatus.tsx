// The save line of the creative workspace: where the result goes and whether it got there.
import { Button, InlineStatus, type Tone } from "../../components/UiKit";
import { translateCreative, type CreativeCopyKey } from "./creativeCopy";
import { useTranslator } from "../../i18n/LanguageContext";

export type SaveState = "idle" | "dirty" | "saving" | "saved" | "error";
export type PersistenceMode = "project" | "standalone";

const PROJECT_TEXTS: Readonly<Record<SaveState, CreativeCopyKey>> = {
  idle: "creative.save.auto",
  dirty: "creative.save.dirty",
  saving: "creative.save.saving",
  saved: "creative.save.saved",
  error: "creative.save.error",
};

export function saveStatusText(mode: PersistenceMode, state: SaveState): CreativeCopyKey {
  if (mode === "standalone") {
    return state === "dirty" ? "creative.save.sessionResult" : "creative.save.session";
  }
  return PROJECT_TEXTS[state];
}

function saveTone(state: SaveState): Tone {
  return state === "error" ? "danger" : state === "saved" ? "success" : "neutral";
}

export interface SaveStatusProps {
  persistenceMode: PersistenceMode;
  saveState: SaveState;
  onRetrySave?: () => void;
}

export function SaveStatus({ persistenceMode, saveState, onRetrySave }: SaveStatusProps) {
  const t = useTranslator(translateCreative);
  const showRetry = persistenceMode === "project" && saveState === "error" && onRetrySave !== undefined;
  return (
    <InlineStatus className="creative-save-status" tone={saveTone(saveState)}>
      <span>{t(saveStatusText(persistenceMode, saveState))}</span>
      {showRetry ? (
        <Button variant="ghost" onClick={onRetrySave}>
          {t("creative.save.retry")}
        </Button>
      ) : null}
    </InlineStatus>
  );
}
