// Records the core answers for audio files; key order as the core writes them.

export type AudioFormat = "wav" | "aiff" | "flac" | "mp3";

export interface AudioFileInfo {
  path: string;
  fileName: string;
  extension: string;
  format: AudioFormat;
  formatLabel: string;
  codec: string;
  fileSizeBytes: number;
  durationSeconds: number | null;
  sampleRate: number | null;
  channels: number | null;
  bitDepth: number | null;
  sampleFrames: number | null;
}

export interface AudioOverviewPoint {
  startSeconds: number;
  endSeconds: number;
  peakDbfs: number;
  rmsDbfs: number;
}

export type AudioIssueKind =
  | "sampleClipping"
  | "phaseRisk"
  | "dcOffset"
  | "channelImbalance"
  | "leadingSilence"
  | "trailingSilence"
  | "abruptStart"
  | "abruptEnd";

export interface AudioIssueMarker {
  kind: AudioIssueKind;
  severity: "warning" | "info";
  startSeconds: number;
  endSeconds: number;
  value: number | null;
  threshold: number | null;
}

export type PitchClass =
  | "c"
  | "cSharp"
  | "d"
  | "dSharp"
  | "e"
  | "f"
  | "fSharp"
  | "g"
  | "gSharp"
  | "a"
  | "aSharp"
  | "b";

export type MusicalMode = "major" | "minor";

export interface BpmEstimate {
  value: number;
  confidence: number;
  alternatives: number[];
}

export interface KeyCandidate {
  tonic: PitchClass;
  mode: MusicalMode;
}

export interface KeyEstimate {
  tonic: PitchClass;
  mode: MusicalMode;
  confidence: number;
  alternative: KeyCandidate | null;
}

export interface LoopInspectionResult {
  status: "goodCandidate" | "attention" | "tempoUnavailable" | "notApplicable";
  nearestBeats: number | null;
  nearestBars: number | null;
  timingDriftMs: number | null;
  timingToleranceMs: number | null;
  boundaryDiscontinuity: number;
  boundaryThreshold: number;
  boundaryRisk: boolean;
}

export interface EnergyProfileSegment {
  startSeconds: number;
  endSeconds: number;
  rmsDbfs: number;
  relativeEnergy: number;
}

export interface EnergyProfile {
  segments: EnergyProfileSegment[];
  dynamicRangeDb: number;
  peakSegmentIndex: number;
}

export interface TransientProfileSegment {
  startSeconds: number;
  endSeconds: number;
  eventCount: number;
  relativeDensity: number;
}

export interface TransientProfile {
  segments: TransientProfileSegment[];
  eventsPerSecond: number;
  totalEvents: number;
}

export interface MusicalAnalysisResult {
  analyzedSeconds: number;
  bpm: BpmEstimate | null;
  key: KeyEstimate | null;
  loopInspector: LoopInspectionResult;
  energyProfile: EnergyProfile | null;
  transientProfile: TransientProfile | null;
}

export interface AudioAnalysisResult {
  sampleRate: number;
  channels: number;
  sampleFrames: number;
  durationSeconds: number;
  samplePeak: number;
  samplePeakDbfs: number;
  rms: number;
  rmsDbfs: number;
  integratedLufs: number | null;
  truePeak: number;
  truePeakDbtp: number;
  truePeakOversamplingFactor: number;
  loudnessRangeLu: number | null;
  stereoCorrelation: number | null;
  overview: AudioOverviewPoint[];
  issueMarkers: AudioIssueMarker[];
  musicalAnalysis: MusicalAnalysisResult | null;
}

export interface BatchAudioFile {
  path: string;
  fileName: string;
  extension: string;
  fileSizeBytes: number;
}

export interface BatchFolderScan {
  folderPath: string;
  files: BatchAudioFile[];
  supportedCount: number;
  unsupportedCount: number;
  skippedCount: number;
  truncated: boolean;
}

/** Payload of "analysis-progress" and "spectrum-progress". */
export interface JobProgressEvent {
  jobId: string;
  progress: number;
}
