import { forwardRef } from "react";
import { Button } from "../../components/UiKit";
import { describeCommandError } from "../../i18n/commandError";
import { useLanguage, useT } from "../../i18n/LanguageContext";
import type { PlaybackSlotId, PlaybackSlotState } from "../../records/playback";
import { fileNameOfPath } from "../recent/recentFilesClient";
import { slotTexts, type CompareMode } from "./compareSlots";

export interface CompareFilePickerProps {
  mode: CompareMode;
  slot: PlaybackSlotId;
  state: PlaybackSlotState;
  isDropTarget: boolean;
  isNext: boolean;
  busy: boolean;
  onChoose: () => void;
}

/** One slot of the setup stage: what it holds, and the button that fills or replaces it. */
export const CompareFilePicker = forwardRef<HTMLDivElement, CompareFilePickerProps>(function CompareFilePicker(
  { mode, slot, state, isDropTarget, isNext, busy, onChoose },
  ref,
) {
  const language = useLanguage();
  const t = useT();
  const texts = slotTexts(mode, slot);
  const path = state.loadedPath;
  const hint = isDropTarget ? t("reference.dropHere") : path !== null ? t("reference.fileReady") : t("reference.dropOrChoose");
  return (
    <div
      ref={ref}
      className="reference-file-picker"
      data-slot={slot}
      data-active={isDropTarget}
      data-ready={state.status === "ready"}
      data-next={isNext}
    >
      <div className="reference-file-picker-head">
        <span className="compare-slot-letter">{slot.toUpperCase()}</span>
        {isNext ? <span className="compare-next-badge">{t("reference.nextStep")}</span> : null}
      </div>
      <span className="reference-file-picker-label">{t(texts.label)}</span>
      <strong className="reference-file-picker-name" title={path ?? undefined}>
        {path !== null ? fileNameOfPath(path) : t(texts.empty)}
      </strong>
      <small>{hint}</small>
      <Button variant={isNext && path === null ? "primary" : "secondary"} disabled={busy} onClick={onChoose}>
        {path !== null ? t("reference.replaceFile") : t(texts.choose)}
      </Button>
      {state.lastError ? (
        <p className="compare-slot-error" role="alert">
          {describeCommandError(language, state.lastError)}
        </p>
      ) : null}
    </div>
  );
});
