import type { AudioAnalysisResult } from "../records/audio";

/** A clean stereo master measurement: in range for every streaming profile. */
export function analysisResult(overrides: Partial<AudioAnalysisResult> = {}): AudioAnalysisResult {
  return {
    sampleRate: 44100,
    channels: 2,
    sampleFrames: 8_082_061,
    durationSeconds: 183.2667,
    samplePeak: 0.84,
    samplePeakDbfs: -1.5,
    rms: 0.12,
    rmsDbfs: -18.4,
    integratedLufs: -14,
    truePeak: 0.87,
    truePeakDbtp: -1.2,
    truePeakOversamplingFactor: 4,
    loudnessRangeLu: 6,
    stereoCorrelation: 0.6,
    overview: [],
    issueMarkers: [],
    musicalAnalysis: null,
    ...overrides,
  };
}
