import { invoke, listen, type UnlistenFn } from "../../platform/bridge";
import type { JobProgressEvent } from "../audio/audioTypes";

export type SpectrumBandId = "low" | "lowMid" | "mid" | "highMid" | "high";

export interface SpectrumBin {
  frequencyHz: number;
  relativeDb: number;
}

export interface SpectrumBand {
  id: SpectrumBandId;
  startHz: number;
  endHz: number;
  relativeDb: number | null;
}

export interface SpectrumSnapshot {
  sampleRate: number;
  analyzedSeconds: number;
  levelDbfs: number;
  bins: SpectrumBin[];
  bands: SpectrumBand[];
}

export interface SpectrumBandDifference {
  id: SpectrumBandId;
  differenceDb: number | null;
}

export interface SpectrumComparisonResult {
  a: SpectrumSnapshot;
  b: SpectrumSnapshot;
  aToBLevelMatchDb: number;
  bandDifferences: SpectrumBandDifference[];
}

export const SpectrumJobClient = {
  compare(jobId: string, aPath: string, bPath: string): Promise<SpectrumComparisonResult> {
    return invoke<SpectrumComparisonResult>("compare_audio_spectrum", { jobId, aPath, bPath });
  },
  /** Shares the analysis registry: the same command stops either kind of job. */
  cancel(jobId: string): Promise<boolean> {
    return invoke<boolean>("cancel_audio_analysis", { jobId });
  },
};

export function listenSpectrumProgress(handler: (event: JobProgressEvent) => void): Promise<UnlistenFn> {
  return listen<JobProgressEvent>("spectrum-progress", handler);
}
