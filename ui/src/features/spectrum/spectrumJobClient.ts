import { invoke, listen, type UnlistenFn } from "../../platform/bridge";
import type { JobProgressEvent } from "../../records/audio";
import type { SpectrumComparisonResult } from "../../records/spectrum";

export type {
  SpectrumBand,
  SpectrumBandDifference,
  SpectrumBandId,
  SpectrumBin,
  SpectrumComparisonResult,
  SpectrumSnapshot,
} from "../../records/spectrum";

export const SpectrumJobClient = {
  compare(jobId: string, aPath: string, bPath: string): Promise<SpectrumComparisonResult> {
    return invoke("compare_audio_spectrum", { jobId, aPath, bPath });
  },
  /** Shares the analysis registry: the same command stops either kind of job. */
  cancel(jobId: string): Promise<boolean> {
    return invoke("cancel_audio_analysis", { jobId });
  },
};

export function listenSpectrumProgress(handler: (event: JobProgressEvent) => void): Promise<UnlistenFn> {
  return listen<JobProgressEvent>("spectrum-progress", handler);
}
