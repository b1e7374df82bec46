// Records the core answers for audio files, key order as the core writes them. Each record is a
// schema and its type is derived from it, so the contract test checks real answers against the
// very shapes the page is compiled with. Objects are strict: a member the core adds or drops
// fails the contract test until the page's record follows.
import { z } from "zod";

export const audioFormatSchema = z.enum(["wav", "aiff", "flac", "mp3"]);
export type AudioFormat = z.infer<typeof audioFormatSchema>;

export const audioFileInfoSchema = z.strictObject({
  path: z.string(),
  fileName: z.string(),
  extension: z.string(),
  format: audioFormatSchema,
  formatLabel: z.string(),
  codec: z.string(),
  fileSizeBytes: z.int(),
  durationSeconds: z.number().nullable(),
  sampleRate: z.int().nullable(),
  channels: z.int().nullable(),
  bitDepth: z.int().nullable(),
  sampleFrames: z.int().nullable(),
});
export type AudioFileInfo = z.infer<typeof audioFileInfoSchema>;

export const audioOverviewPointSchema = z.strictObject({
  startSeconds: z.number(),
  endSeconds: z.number(),
  peakDbfs: z.number(),
  rmsDbfs: z.number(),
});
export type AudioOverviewPoint = z.infer<typeof audioOverviewPointSchema>;

export const audioIssueKindSchema = z.enum([
  "sampleClipping",
  "phaseRisk",
  "dcOffset",
  "channelImbalance",
  "leadingSilence",
  "trailingSilence",
  "abruptStart",
  "abruptEnd",
]);
export type AudioIssueKind = z.infer<typeof audioIssueKindSchema>;

export const audioIssueMarkerSchema = z.strictObject({
  kind: audioIssueKindSchema,
  severity: z.enum(["warning", "info"]),
  startSeconds: z.number(),
  endSeconds: z.number(),
  value: z.number().nullable(),
  threshold: z.number().nullable(),
});
export type AudioIssueMarker = z.infer<typeof audioIssueMarkerSchema>;

export const pitchClassSchema = z.enum([
  "c",
  "cSharp",
  "d",
  "dSharp",
  "e",
  "f",
  "fSharp",
  "g",
  "gSharp",
  "a",
  "aSharp",
  "b",
]);
export type PitchClass = z.infer<typeof pitchClassSchema>;

export const musicalModeSchema = z.enum(["major", "minor"]);
export type MusicalMode = z.infer<typeof musicalModeSchema>;

export const bpmEstimateSchema = z.strictObject({
  value: z.number(),
  confidence: z.number(),
  alternatives: z.array(z.number()),
});
export type BpmEstimate = z.infer<typeof bpmEstimateSchema>;

export const keyCandidateSchema = z.strictObject({
  tonic: pitchClassSchema,
  mode: musicalModeSchema,
});
export type KeyCandidate = z.infer<typeof keyCandidateSchema>;

export const keyEstimateSchema = z.strictObject({
  tonic: pitchClassSchema,
  mode: musicalModeSchema,
  confidence: z.number(),
  alternative: keyCandidateSchema.nullable(),
});
export type KeyEstimate = z.infer<typeof keyEstimateSchema>;

export const loopInspectionResultSchema = z.strictObject({
  status: z.enum(["goodCandidate", "attention", "tempoUnavailable", "notApplicable"]),
  nearestBeats: z.number().nullable(),
  nearestBars: z.number().nullable(),
  timingDriftMs: z.number().nullable(),
  timingToleranceMs: z.number().nullable(),
  boundaryDiscontinuity: z.number(),
  boundaryThreshold: z.number(),
  boundaryRisk: z.boolean(),
});
export type LoopInspectionResult = z.infer<typeof loopInspectionResultSchema>;

export const energyProfileSegmentSchema = z.strictObject({
  startSeconds: z.number(),
  endSeconds: z.number(),
  rmsDbfs: z.number(),
  relativeEnergy: z.number(),
});
export type EnergyProfileSegment = z.infer<typeof energyProfileSegmentSchema>;

export const energyProfileSchema = z.strictObject({
  segments: z.array(energyProfileSegmentSchema),
  dynamicRangeDb: z.number(),
  peakSegmentIndex: z.int(),
});
export type EnergyProfile = z.infer<typeof energyProfileSchema>;

export const transientProfileSegmentSchema = z.strictObject({
  startSeconds: z.number(),
  endSeconds: z.number(),
  eventCount: z.int(),
  relativeDensity: z.number(),
});
export type TransientProfileSegment = z.infer<typeof transientProfileSegmentSchema>;

export const transientProfileSchema = z.strictObject({
  segments: z.array(transientProfileSegmentSchema),
  eventsPerSecond: z.number(),
  totalEvents: z.int(),
});
export type TransientProfile = z.infer<typeof transientProfileSchema>;

export const musicalAnalysisResultSchema = z.strictObject({
  analyzedSeconds: z.number(),
  bpm: bpmEstimateSchema.nullable(),
  key: keyEstimateSchema.nullable(),
  loopInspector: loopInspectionResultSchema,
  energyProfile: energyProfileSchema.nullable(),
  transientProfile: transientProfileSchema.nullable(),
});
export type MusicalAnalysisResult = z.infer<typeof musicalAnalysisResultSchema>;

export const audioAnalysisResultSchema = z.strictObject({
  sampleRate: z.int(),
  channels: z.int(),
  sampleFrames: z.int(),
  durationSeconds: z.number(),
  samplePeak: z.number(),
  samplePeakDbfs: z.number(),
  rms: z.number(),
  rmsDbfs: z.number(),
  integratedLufs: z.number().nullable(),
  truePeak: z.number(),
  truePeakDbtp: z.number(),
  truePeakOversamplingFactor: z.int(),
  loudnessRangeLu: z.number().nullable(),
  stereoCorrelation: z.number().nullable(),
  overview: z.array(audioOverviewPointSchema),
  issueMarkers: z.array(audioIssueMarkerSchema),
  musicalAnalysis: musicalAnalysisResultSchema.nullable(),
});
export type AudioAnalysisResult = z.infer<typeof audioAnalysisResultSchema>;

export const batchAudioFileSchema = z.strictObject({
  path: z.string(),
  fileName: z.string(),
  extension: z.string(),
  fileSizeBytes: z.int(),
});
export type BatchAudioFile = z.infer<typeof batchAudioFileSchema>;

export const batchFolderScanSchema = z.strictObject({
  folderPath: z.string(),
  files: z.array(batchAudioFileSchema),
  supportedCount: z.int(),
  unsupportedCount: z.int(),
  skippedCount: z.int(),
  truncated: z.boolean(),
});
export type BatchFolderScan = z.infer<typeof batchFolderScanSchema>;

/** Payload of "analysis-progress" and "spectrum-progress". */
export const jobProgressEventSchema = z.strictObject({
  jobId: z.string(),
  progress: z.number(),
});
export type JobProgressEvent = z.infer<typeof jobProgressEventSchema>;
