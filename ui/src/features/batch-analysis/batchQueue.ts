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
    task: (item: Item, index: number) => Promise<Value>,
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
      for (const [index, item] of items.entries()) {
        let result: BatchItemResult<Item, Value>;
        if (this.cancellationRequested) {
          result = { item, status: "cancelled" };
        } else {
          callbacks.onItemStart?.(item, index);
          try {
            result = { item, status: "success", value: await task(item, index) };
          } catch (error) {
            result = this.cancellationRequested ? { item, status: "cancelled" } : { item, status: "error", error };
          }
        }
        results.push(result);
        callbacks.onItemSettled?.(result, index);
      }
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
