import { translate, type Language } from "../../i18n/translate";
import type { AudioFileInfo } from "../audio/audioTypes";
import {
  formatBitDepth,
  formatDuration,
  formatFileSize,
  formatGrouped,
  formatSampleRate,
} from "./metadataFormat";

export interface MetadataPanelProps {
  audioInfo: AudioFileInfo;
  language: Language;
}

export function MetadataPanel({ audioInfo, language }: MetadataPanelProps) {
  const cells = [
    ["audioMetadata.format", audioInfo.formatLabel],
    ["audioMetadata.codec", audioInfo.codec],
    ["audioMetadata.duration", formatDuration(audioInfo.durationSeconds)],
    ["audioMetadata.sampleRate", formatSampleRate(audioInfo.sampleRate)],
    ["audioMetadata.channels", formatGrouped(audioInfo.channels)],
    ["audioMetadata.bitDepth", formatBitDepth(audioInfo.bitDepth)],
    ["audioMetadata.frames", formatGrouped(audioInfo.sampleFrames)],
    ["audioMetadata.fileSize", formatFileSize(audioInfo.fileSizeBytes)],
  ] as const;
  return (
    <section className="metadata-panel" aria-label={translate(language, "audioMetadata.aria")}>
      <div className="metadata-path">
        <span className="metric-label">{translate(language, "audioMetadata.path")}</span>
        <strong title={audioInfo.path}>{audioInfo.path}</strong>
      </div>
      <div className="metadata-grid">
        {cells.map(([key, value]) => (
          <div className="metric" key={key}>
            <span className="metric-label">{translate(language, key)}</span>
            <strong className="metric-value" title={value}>
              {value}
            </strong>
          </div>
        ))}
      </div>
    </section>
  );
}
