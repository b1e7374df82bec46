import { translate, type Language } from "../../i18n/translate";
import { AudioIntake } from "../audio-intake/AudioIntake";
import type { AudioFileInfo } from "../audio/audioTypes";
import { RecentTracksPanel } from "../recent/RecentTracksPanel";

export interface TrackCheckWorkspaceProps {
  dialogRequest: number;
  selectedAudioInfo: AudioFileInfo | null;
  language: Language;
  recentRevision: number;
  onAudioInfoChange: (info: AudioFileInfo) => void;
  onStatusChange: (message: string) => void;
}

// The file intake and the recent tracks; the check itself, its results and history build on this.
export function TrackCheckWorkspace({
  dialogRequest,
  selectedAudioInfo,
  language,
  recentRevision,
  onAudioInfoChange,
  onStatusChange,
}: TrackCheckWorkspaceProps) {
  return (
    <div className="analyzer-panel check-panel">
      <AudioIntake
        title={translate(language, "audioIntake.analyzerTitle")}
        dialogRequest={dialogRequest}
        language={language}
        selectedAudioInfo={selectedAudioInfo}
        compact={selectedAudioInfo !== null}
        tourAnchor="check-file"
        onStatusChange={onStatusChange}
        onAudioInfoChange={onAudioInfoChange}
      />
      {selectedAudioInfo === null ? (
        <RecentTracksPanel
          language={language}
          revision={recentRevision}
          onAudioInfoChange={onAudioInfoChange}
          onStatusChange={onStatusChange}
        />
      ) : null}
    </div>
  );
}
