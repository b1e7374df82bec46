import type { AudioFileInfo } from "../records/audio";

export function wavInfo(path: string, overrides: Partial<AudioFileInfo> = {}): AudioFileInfo {
  const fileName = path.split("/").pop() ?? path;
  return {
    path,
    fileName,
    extension: "wav",
    format: "wav",
    formatLabel: "WAV",
    codec: "PCM 24-bit",
    fileSizeBytes: 5_242_880,
    durationSeconds: 183.2667,
    sampleRate: 44100,
    channels: 2,
    bitDepth: 24,
    sampleFrames: 8_082_061,
    ...overrides,
  };
}
