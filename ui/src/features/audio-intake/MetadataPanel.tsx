import { useLanguage, useT } from "../../i18n/LanguageContext";
import { localizedPlainText } from "../../i18n/plainText";
import type { AudioFileInfo } from "../../records/audio";
import {
  formatBitDepth,
  formatFileSize,
  formatNumber,
  formatSampleRateHz,
  formatSeconds,
} from "../../i18n/format";

export interface MetadataPanelProps {
  audioInfo: AudioFileInfo;
}

export function MetadataPanel({ audioInfo }: MetadataPanelProps) {
  const language = useLanguage();
  const t = useT();
  // Grouping follows the interface language too: with a Russian decimal comma, a system-grouped
  // "48,000" would read as forty-eight.
  const cells = [
    ["audioMetadata.format", audioInfo.formatLabel],
    ["audioMetadata.codec", localizedPlainText(language, audioInfo.codec)],
    ["audioMetadata.duration", formatSeconds(language, audioInfo.durationSeconds)],
    ["audioMetadata.sampleRate", formatSampleRateHz(language, audioInfo.sampleRate)],
    ["audioMetadata.channels", formatNumber(language, audioInfo.channels)],
    ["audioMetadata.bitDepth", formatBitDepth(language, audioInfo.bitDepth)],
    ["audioMetadata.frames", formatNumber(language, audioInfo.sampleFrames)],
    ["audioMetadata.fileSize", formatFileSize(language, audioInfo.fileSizeBytes)],
  ] as const;
  return (
    <section className="metadata-panel" aria-label={t("audioMetadata.aria")}>
      <div className="metadata-path">
        <span className="metric-label">{t("audioMetadata.path")}</span>
        <strong title={audioInfo.path}>{audioInfo.path}</strong>
      </div>
      <div className="metadata-grid">
        {cells.map(([key, value]) => (
          <div className="metric" key={key}>
            <span className="metric-label">{t(key)}</span>
            <strong className="metric-value" title={value}>
              {value}
            </strong>
          </div>
        ))}
      </div>
    </section>
  );
}
