// The queue and current analysis job of a folder run, with the cancel both a Cancel button and
// leaving the view use: the queue stops taking items and the running job is told to stop.
import { useCallback, useEffect, useRef } from "react";
import { AnalysisJobClient } from "../audio/audioClient";
import type { BatchQueue } from "./batchQueue";

export function useQueueRun<Job extends { jobId: string }>() {
  const queue = useRef<BatchQueue | null>(null);
  const currentJob = useRef<Job | null>(null);

  const cancelRun = useCallback(() => {
    queue.current?.cancel();
    const job = currentJob.current;
    if (job !== null) {
      AnalysisJobClient.cancel(job.jobId).catch(() => undefined);
    }
  }, []);

  // Leaving the view ends the run: the remaining items end cancelled, stored ones stay.
  useEffect(() => cancelRun, [cancelRun]);

  return { queue, currentJob, cancelRun };
}
