import type {
  ExportCategory,
  ExportSeverity,
  HistoryExportCheck,
  HistoryExportFinding,
} from "../../records/history";
import type { DeliveryTargetProfile, ValuePolicy } from "./deliveryTargets";
import { plainBitDepthText, plainDurationText, plainFileSizeText, plainSampleRateText } from "../../i18n/format";

/** The container facts the export check reads; a file's inspected or stored info will do. */
export interface ExportFileInfo {
  format: string;
  formatLabel: string;
  codec: string;
  fileSizeBytes: number;
  durationSeconds: number | null;
  sampleRate: number | null;
  channels: number | null;
  bitDepth: number | null;
}

export type ExportCheck = HistoryExportCheck;
export type ExportFinding = HistoryExportFinding;

type ExportProfile = Pick<
  DeliveryTargetProfile,
  "recommendedFormats" | "sampleRates" | "sampleRatePolicy" | "bitDepths" | "bitDepthPolicy" | "mp3Policy"
>;

function finding(
  category: ExportCategory,
  id: string,
  severity: ExportSeverity,
  message: string,
  replacements: Record<string, string> = {},
): ExportFinding {
  return { id, category, severity, messageKey: `exportChecker.finding.${message}`, replacements };
}

function hasCodec(info: ExportFileInfo): boolean {
  return info.codec.trim() !== "";
}

function formatFinding(info: ExportFileInfo, profile: ExportProfile): ExportFinding {
  const replacements = { format: info.formatLabel };
  if (info.format === "mp3") {
    const message = profile.mp3Policy === "accepted-lossy" ? "mp3Accepted" : "mp3NotFinal";
    return finding("format", "format-mp3", "warning", message, replacements);
  }
  if ((profile.recommendedFormats as readonly string[]).includes(info.format)) {
    return finding("format", "format-recommended", "pass", "formatRecommended", replacements);
  }
  const expected = profile.recommendedFormats.map((format) => format.toUpperCase()).join(" / ");
  return finding("format", "format-different", "warning", "formatDifferent", { ...replacements, expected });
}

function codecFinding(info: ExportFileInfo): ExportFinding {
  return hasCodec(info)
    ? finding("codec", "codec-read", "pass", "codecRead", { codec: info.codec })
    : finding("codec", "codec-missing", "warning", "codecMissing");
}

/**
 * The sample-rate and bit-depth findings share one shape: "native" informs, "minimum" compares
 * with the smallest listed value, any other policy needs a listed value.
 */
function policyFinding(
  category: "sampleRate" | "bitDepth",
  prefix: "sample-rate" | "bit-depth",
  value: number,
  list: readonly number[],
  policy: ValuePolicy,
  text: (value: number) => string,
): ExportFinding {
  const current = text(value);
  if (policy === "native") {
    return finding(category, `${prefix}-native`, "info", `${category}Native`, { current });
  }
  if (policy === "minimum") {
    const lowest = Math.min(...list);
    const minimum = text(lowest);
    return value >= lowest
      ? finding(category, `${prefix}-minimum-pass`, "pass", `${category}MinimumPass`, { current, minimum })
      : finding(category, `${prefix}-minimum-warning`, "warning", `${category}MinimumWarning`, { current, minimum });
  }
  if (list.includes(value)) {
    return finding(category, `${prefix}-recommended`, "pass", `${category}Recommended`, { current });
  }
  const expected = list.map(text).join(" / ");
  return finding(category, `${prefix}-different`, "warning", `${category}Different`, { current, expected });
}

function sampleRateFinding(info: ExportFileInfo, profile: ExportProfile): ExportFinding {
  if (info.sampleRate === null) {
    return finding("sampleRate", "sample-rate-missing", "warning", "sampleRateMissing");
  }
  return policyFinding(
    "sampleRate",
    "sample-rate",
    info.sampleRate,
    profile.sampleRates,
    profile.sampleRatePolicy,
    plainSampleRateText,
  );
}

function bitDepthFinding(info: ExportFileInfo, profile: ExportProfile): ExportFinding {
  if (info.format === "mp3") {
    return finding("bitDepth", "bit-depth-not-applicable", "info", "bitDepthNotApplicable");
  }
  if (info.bitDepth === null) {
    return finding("bitDepth", "bit-depth-missing", "warning", "bitDepthMissing");
  }
  return policyFinding(
    "bitDepth",
    "bit-depth",
    info.bitDepth,
    profile.bitDepths,
    profile.bitDepthPolicy,
    plainBitDepthText,
  );
}

function channelsFinding(info: ExportFileInfo): ExportFinding {
  switch (info.channels) {
    case null:
      return finding("channels", "channels-missing", "warning", "channelsMissing");
    case 1:
      return finding("channels", "channels-mono", "warning", "channelsMono");
    case 2:
      return finding("channels", "channels-stereo", "pass", "channelsStereo");
    default:
      return finding("channels", "channels-multichannel", "warning", "channelsMultichannel", {
        channels: String(info.channels),
      });
  }
}

function durationFinding(info: ExportFileInfo): ExportFinding {
  return info.durationSeconds !== null && info.durationSeconds > 0
    ? finding("duration", "duration-read", "pass", "durationRead", {
        duration: plainDurationText(info.durationSeconds),
      })
    : finding("duration", "duration-missing", "warning", "durationMissing");
}

function fileSizeFinding(info: ExportFileInfo): ExportFinding {
  return info.fileSizeBytes > 0
    ? finding("fileSize", "file-size-read", "pass", "fileSizeRead", { size: plainFileSizeText(info.fileSizeBytes) })
    : finding("fileSize", "file-size-empty", "warning", "fileSizeEmpty");
}

function metadataFinding(info: ExportFileInfo): ExportFinding {
  // A zero duration counts as read here; the duration finding is the one that warns about it.
  const readable =
    hasCodec(info) &&
    info.sampleRate !== null &&
    info.channels !== null &&
    info.durationSeconds !== null &&
    (info.bitDepth !== null || info.format === "mp3");
  return readable
    ? finding("metadata", "metadata-readable", "pass", "metadataReadable")
    : finding("metadata", "metadata-incomplete", "warning", "metadataIncomplete");
}

/** Eight findings, one per container property; never changes the technical score. */
export function buildExportCheck(info: ExportFileInfo, profile: ExportProfile): ExportCheck {
  const findings = [
    formatFinding(info, profile),
    codecFinding(info),
    sampleRateFinding(info, profile),
    bitDepthFinding(info, profile),
    channelsFinding(info),
    durationFinding(info),
    fileSizeFinding(info),
    metadataFinding(info),
  ];
  const passedCount = findings.filter((entry) => entry.severity === "pass").length;
  const warningCount = findings.filter((entry) => entry.severity === "warning").length;
  return { status: warningCount > 0 ? "attention" : "pass", passedCount, warningCount, findings };
}
