import { describe, expect, it } from "vitest";
import { translate, translateUncheckedKey } from "../../i18n/translate";
import { wavInfo } from "../../testing/fixtures";
import type { AudioFileInfo } from "../../records/audio";
import { getDeliveryTarget } from "./deliveryTargets";
import { buildExportCheck, type ExportFileInfo } from "./exportChecker";

// 44.1 kHz, 24-bit stereo WAV, 185 s, about 31 MB
const master = wavInfo("/mix/master.wav", { durationSeconds: 185, fileSizeBytes: 32_600_000 });

function info(overrides: Partial<AudioFileInfo> | Partial<ExportFileInfo>): ExportFileInfo {
  return { ...master, ...overrides } as ExportFileInfo;
}

function check(file: ExportFileInfo, targetId: string) {
  return buildExportCheck(file, getDeliveryTarget(targetId));
}

/** The findings as [id, severity, replacements], in order. */
function outcomes(file: ExportFileInfo, targetId = "streaming") {
  return check(file, targetId).findings.map((finding) => [finding.id, finding.severity, finding.replacements]);
}

const flac = info({ format: "flac", extension: "flac", formatLabel: "FLAC", codec: "FLAC" });
const aiff = info({ format: "aiff", extension: "aif", formatLabel: "AIFF", codec: "PCM 24-bit big-endian" });
const mp3 = info({ format: "mp3", extension: "mp3", formatLabel: "MP3", codec: "MPEG-1 Layer III", bitDepth: null });

describe("buildExportCheck", () => {
  it("passes a 44.1 kHz 24-bit stereo WAV master for streaming with eight findings", () => {
    const result = check(master, "streaming");
    expect(result).toMatchObject({ status: "pass", passedCount: 8, warningCount: 0 });
    expect(result.findings.map((finding) => [finding.category, finding.id, finding.messageKey])).toEqual([
      ["format", "format-recommended", "exportChecker.finding.formatRecommended"],
      ["codec", "codec-read", "exportChecker.finding.codecRead"],
      ["sampleRate", "sample-rate-recommended", "exportChecker.finding.sampleRateRecommended"],
      ["bitDepth", "bit-depth-recommended", "exportChecker.finding.bitDepthRecommended"],
      ["channels", "channels-stereo", "exportChecker.finding.channelsStereo"],
      ["duration", "duration-read", "exportChecker.finding.durationRead"],
      ["fileSize", "file-size-read", "exportChecker.finding.fileSizeRead"],
      ["metadata", "metadata-readable", "exportChecker.finding.metadataReadable"],
    ]);
    expect(result.findings.map((finding) => finding.replacements)).toEqual([
      { format: "WAV" },
      { codec: "PCM 24-bit" },
      { current: "44.1 kHz" },
      { current: "24-bit" },
      {},
      { duration: "3:05" },
      { size: "31.1 MB" },
      {},
    ]);
  });

  it.each([
    ["appleMusic", master, "pass", 7, 0, ["sample-rate-native", "info", { current: "44.1 kHz" }], ["bit-depth-minimum-pass", "pass", { current: "24-bit", minimum: "24-bit" }]],
    ["appleMusic", info({ bitDepth: 16 }), "attention", 6, 1, ["sample-rate-native", "info", { current: "44.1 kHz" }], ["bit-depth-minimum-warning", "warning", { current: "16-bit", minimum: "24-bit" }]],
    ["archiveMaster", info({ sampleRate: 96000, bitDepth: 32 }), "pass", 6, 0, ["sample-rate-native", "info", { current: "96 kHz" }], ["bit-depth-native", "info", { current: "32-bit" }]],
    ["cdMaster", info({ sampleRate: 48000, bitDepth: 24 }), "attention", 6, 2, ["sample-rate-different", "warning", { current: "48 kHz", expected: "44.1 kHz" }], ["bit-depth-different", "warning", { current: "24-bit", expected: "16-bit" }]],
    ["shortVideo", info({ sampleRate: 32000 }), "attention", 7, 1, ["sample-rate-different", "warning", { current: "32 kHz", expected: "48 kHz / 44.1 kHz" }], ["bit-depth-recommended", "pass", { current: "24-bit" }]],
    ["spotify", info({ sampleRate: 22050, bitDepth: 8 }), "attention", 6, 2, ["sample-rate-minimum-warning", "warning", { current: "22.1 kHz", minimum: "44.1 kHz" }], ["bit-depth-minimum-warning", "warning", { current: "8-bit", minimum: "16-bit" }]],
    ["spotify", info({ sampleRate: 96000 }), "pass", 8, 0, ["sample-rate-minimum-pass", "pass", { current: "96 kHz", minimum: "44.1 kHz" }], ["bit-depth-minimum-pass", "pass", { current: "24-bit", minimum: "16-bit" }]],
  ] as const)("judges rate and depth policies for %s", (targetId, file, status, passed, warnings, rate, depth) => {
    const result = check(file, targetId);
    expect([result.status, result.passedCount, result.warningCount]).toEqual([status, passed, warnings]);
    expect(outcomes(file, targetId).slice(2, 4)).toEqual([rate, depth]);
  });

  it.each([
    ["streaming", flac, ["format-recommended", "pass", { format: "FLAC" }]],
    ["cdMaster", flac, ["format-different", "warning", { format: "FLAC", expected: "WAV / AIFF" }]],
    ["spotify", aiff, ["format-different", "warning", { format: "AIFF", expected: "FLAC / WAV" }]],
    ["club", aiff, ["format-recommended", "pass", { format: "AIFF" }]],
  ] as const)("checks the format against %s", (targetId, file, expected) => {
    expect(outcomes(file, targetId)[0]).toEqual(expected);
  });

  it("warns about MP3 everywhere, in milder words where the destination takes it", () => {
    const forSoundCloud = check(mp3, "soundCloud");
    expect(forSoundCloud.findings[0]).toMatchObject({
      id: "format-mp3",
      severity: "warning",
      messageKey: "exportChecker.finding.mp3Accepted",
      replacements: { format: "MP3" },
    });
    expect(outcomes(mp3, "soundCloud").slice(3)).toEqual([
      ["bit-depth-not-applicable", "info", {}],
      ["channels-stereo", "pass", {}],
      ["duration-read", "pass", { duration: "3:05" }],
      ["file-size-read", "pass", { size: "31.1 MB" }],
      ["metadata-readable", "pass", {}],
    ]);
    expect([forSoundCloud.status, forSoundCloud.passedCount, forSoundCloud.warningCount]).toEqual(["attention", 6, 1]);
    for (const targetId of ["streaming", "spotify", "club", "distributor"]) {
      expect(check(mp3, targetId).findings[0]?.messageKey).toBe("exportChecker.finding.mp3NotFinal");
    }
    // A bit depth reported for an MP3 is still not applicable.
    expect(outcomes({ ...mp3, bitDepth: 16 })[3]).toEqual(["bit-depth-not-applicable", "info", {}]);
  });

  it.each([
    [1, ["channels-mono", "warning", {}]],
    [6, ["channels-multichannel", "warning", { channels: "6" }]],
    [null, ["channels-missing", "warning", {}]],
  ] as const)("flags %s channels", (channels, expected) => {
    expect(outcomes(info({ channels }))[4]).toEqual(expected);
  });

  it("flags a 32 kHz file for streaming", () => {
    expect(outcomes(info({ sampleRate: 32000 }))[2]).toEqual([
      "sample-rate-different",
      "warning",
      { current: "32 kHz", expected: "44.1 kHz / 48 kHz" },
    ]);
  });

  it("reports every unreadable property of empty metadata", () => {
    const empty = info({
      codec: "   ",
      fileSizeBytes: 0,
      durationSeconds: null,
      sampleRate: null,
      channels: null,
      bitDepth: null,
    });
    const result = check(empty, "streaming");
    expect(outcomes(empty)).toEqual([
      ["format-recommended", "pass", { format: "WAV" }],
      ["codec-missing", "warning", {}],
      ["sample-rate-missing", "warning", {}],
      ["bit-depth-missing", "warning", {}],
      ["channels-missing", "warning", {}],
      ["duration-missing", "warning", {}],
      ["file-size-empty", "warning", {}],
      ["metadata-incomplete", "warning", {}],
    ]);
    expect([result.status, result.passedCount, result.warningCount]).toEqual(["attention", 1, 7]);
  });

  it("rates a file info rebuilt for an old entry: no size, no bit depth", () => {
    const rebuilt = info({ format: "flac", formatLabel: "FLAC", codec: "FLAC", fileSizeBytes: 0, bitDepth: null });
    expect(outcomes(rebuilt).map(([id]) => id)).toEqual([
      "format-recommended",
      "codec-read",
      "sample-rate-recommended",
      "bit-depth-missing",
      "channels-stereo",
      "duration-read",
      "file-size-empty",
      "metadata-incomplete",
    ]);
  });

  it("counts a zero duration as read metadata but warns about the duration", () => {
    const ids = outcomes(info({ durationSeconds: 0 })).map(([id]) => id);
    expect(ids[5]).toBe("duration-missing");
    expect(ids[7]).toBe("metadata-readable");
  });

  it("fills each finding's sentence in both languages", () => {
    const [format, , rate] = check(info({ sampleRate: 48000 }), "cdMaster").findings;
    expect(translateUncheckedKey("en", format!.messageKey, format!.replacements)).toBe(
      "WAV is among the lossless formats recommended for this target.",
    );
    expect(translateUncheckedKey("en", rate!.messageKey, rate!.replacements)).toBe(
      "Sample rate is 48 kHz; this profile references 44.1 kHz. Check the delivery specification before resampling.",
    );
    expect(translateUncheckedKey("ru", rate!.messageKey, rate!.replacements)).toBe(
      "Частота дискретизации — 48 kHz, а профиль ориентируется на 44.1 kHz. Прежде чем менять частоту, сверьтесь с требованиями к отгрузке.",
    );
    const multichannel = check(info({ channels: 6 }), "streaming").findings[4]!;
    expect(translateUncheckedKey("en", multichannel.messageKey, multichannel.replacements)).toBe(
      "The file has 6 channels. Confirm that the destination accepts this channel layout.",
    );
    expect(translateUncheckedKey("ru", multichannel.messageKey, multichannel.replacements)).toBe(
      "Каналов в файле: 6. Убедитесь, что сервис принимает такую раскладку каналов.",
    );
    expect(translate("en", "exportChecker.summary", { passed: 6, warnings: 2 })).toBe("6 passed · 2 to review");
    expect(translate("ru", "exportChecker.summary", { passed: 6, warnings: 2 })).toBe("В порядке: 6 · проверить: 2");
  });
});
