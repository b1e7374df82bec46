// A sequential runner of asynchronous tasks with cooperative cancellation: one item at a time,
// and a cancel request skips the items not yet started. Shared by the batch check and the
// stem-set check.

export type BatchItemStatus = "success" | "error" | "cancelled";

export type BatchItemResult<Item, Value> =
  | { item: Item; status: "success"; value: Value }
  | { item: Item; status: "error"; error: unknown }
  | { item: Item; status: "cancelled" };

export interface BatchCallbacks<Item, Value> {
  onItemStart?: (item: Item, index: number) => void;
  onItemSettled?: (result: BatchItemResult<Item, Value>, index: number) => void;
}

export interface BatchSummary {
  total: number;
  success: number;
  error: number;
  cancelled: number;
}

export const BATCH_ALREADY_RUNNING = "The batch queue is already running.";

/**
 * One item's work. A task may call `release` once the part that must run alone is done: the
 * next item then starts while this one finishes (at most one item finishes behind the running
 * one). Outcomes are still settled in item order.
 */
export type BatchTask<Item, Value> = (item: Item, index: number, release: () => void) => Promise<Value>;

export class BatchQueue {
  private cancellationRequested = false;
  private running = false;

  get isCancellationRequested(): boolean {
    return this.cancellationRequested;
  }

  /** Skips the items not yet started; a task that fails after this counts as cancelled. */
  cancel(): void {
    this.cancellationRequested = true;
  }

  async run<Item, Value>(
    items: readonly Item[],
    task: BatchTask<Item, Value>,
    callbacks: BatchCallbacks<Item, Value> = {},
  ): Promise<BatchItemResult<Item, Value>[]> {
    if (this.running) {
      throw new Error(BATCH_ALREADY_RUNNING);
    }
    this.running = true;
    // A cancel made before the run has no effect on it.
    this.cancellationRequested = false;
    try {
      const results: BatchItemResult<Item, Value>[] = [];
      // The last started item, until it has settled.
      let finishing: Promise<void> = Promise.resolve();
      for (const [index, item] of items.entries()) {
        if (this.cancellationRequested) {
          await finishing;
          const result: BatchItemResult<Item, Value> = { item, status: "cancelled" };
          results.push(result);
          callbacks.onItemSettled?.(result, index);
          continue;
        }
        callbacks.onItemStart?.(item, index);
        let release = () => {};
        const released = new Promise<void>((resolve) => {
          release = resolve;
        });
        const outcome = task(item, index, release).then(
          (value): BatchItemResult<Item, Value> => ({ item, status: "success", value }),
          (error: unknown): BatchItemResult<Item, Value> =>
            this.cancellationRequested ? { item, status: "cancelled" } : { item, status: "error", error },
        );
        const previous = finishing;
        finishing = (async () => {
          const result = await outcome;
          await previous;
          results.push(result);
          callbacks.onItemSettled?.(result, index);
        })();
        await Promise.race([released, finishing]);
        await previous;
      }
      await finishing;
      return results;
    } finally {
      this.running = false;
    }
  }
}

export function summarizeBatch(results: readonly { status: BatchItemStatus }[]): BatchSummary {
  const summary: BatchSummary = { total: results.length, success: 0, error: 0, cancelled: 0 };
  for (const result of results) {
    summary[result.status] += 1;
  }
  return summary;
}
