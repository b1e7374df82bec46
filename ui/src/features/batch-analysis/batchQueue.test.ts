import { describe, expect, it, vi } from "vitest";
import { deferred } from "../../testing/fakeShell";
import { BATCH_ALREADY_RUNNING, BatchQueue, summarizeBatch } from "./batchQueue";

describe("BatchQueue", () => {
  it("runs items in order, one at a time, and keeps each outcome", async () => {
    const queue = new BatchQueue();
    const seen: string[] = [];
    const results = await queue.run(["a", "b", "c"], async (item, index) => {
      seen.push(`${item}${index}`);
      if (item === "b") {
        throw new Error("Unsupported audio format: txt.");
      }
      return item.toUpperCase();
    });
    expect(seen).toEqual(["a0", "b1", "c2"]);
    expect(results).toEqual([
      { item: "a", status: "success", value: "A" },
      { item: "b", status: "error", error: new Error("Unsupported audio format: txt.") },
      { item: "c", status: "success", value: "C" },
    ]);
  });

  it("starts the next item once a task releases it, keeping one item finishing behind and settling in order", async () => {
    const queue = new BatchQueue();
    const finishes = [deferred<string>(), deferred<string>(), deferred<string>()];
    const started: number[] = [];
    const settled: number[] = [];
    const run = queue.run(
      [0, 1, 2],
      (item, _index, release) => {
        started.push(item);
        release();
        return finishes[item]!.promise;
      },
      { onItemSettled: (_result, index) => settled.push(index) },
    );
    for (let i = 0; i < 5; i += 1) {
      await Promise.resolve();
    }
    // The second item runs while the first finishes; the third waits for the first.
    expect(started).toEqual([0, 1]);
    finishes[1]!.resolve("B");
    for (let i = 0; i < 5; i += 1) {
      await Promise.resolve();
    }
    expect(settled).toEqual([]);
    finishes[0]!.reject(new Error("Could not save."));
    finishes[2]!.resolve("C");
    const results = await run;
    expect(started).toEqual([0, 1, 2]);
    expect(settled).toEqual([0, 1, 2]);
    expect(results.map((result) => result.status)).toEqual(["error", "success", "success"]);
  });

  it("ignores a cancel made before the run", async () => {
    const queue = new BatchQueue();
    queue.cancel();
    expect(queue.isCancellationRequested).toBe(true);
    const results = await queue.run([1, 2], async (item) => item);
    expect(results.map((result) => result.status)).toEqual(["success", "success"]);
    expect(queue.isCancellationRequested).toBe(false);
  });

  it("on a cancel mid-item counts the failing item and every later one as cancelled, without starting them", async () => {
    const queue = new BatchQueue();
    const first = deferred<string>();
    const task = vi.fn((item: string) => (item === "a" ? first.promise : Promise.resolve(item)));
    const started: string[] = [];
    const settled: string[] = [];
    const run = queue.run(["a", "b", "c"], task, {
      onItemStart: (item) => started.push(item),
      onItemSettled: (result, index) => settled.push(`${index}:${result.status}`),
    });
    await Promise.resolve();
    queue.cancel();
    first.reject(new Error("Analysis cancelled."));
    const results = await run;
    expect(results.map((result) => result.status)).toEqual(["cancelled", "cancelled", "cancelled"]);
    expect(task).toHaveBeenCalledTimes(1);
    expect(started).toEqual(["a"]);
    expect(settled).toEqual(["0:cancelled", "1:cancelled", "2:cancelled"]);
  });

  it("keeps an item that completes despite a cancel as a success", async () => {
    const queue = new BatchQueue();
    const first = deferred<string>();
    const run = queue.run(["a", "b"], (item) => (item === "a" ? first.promise : Promise.resolve(item)));
    await Promise.resolve();
    queue.cancel();
    first.resolve("A");
    expect((await run).map((result) => result.status)).toEqual(["success", "cancelled"]);
  });

  it("refuses a second run while one is in progress and leaves the first untouched", async () => {
    const queue = new BatchQueue();
    const first = deferred<number>();
    const run = queue.run([1], () => first.promise);
    await expect(queue.run([2], async () => 2)).rejects.toThrow(BATCH_ALREADY_RUNNING);
    first.resolve(10);
    expect(await run).toEqual([{ item: 1, status: "success", value: 10 }]);
  });

  it("clears the running flag when a callback fails, so the queue can run again", async () => {
    const queue = new BatchQueue();
    await expect(
      queue.run([1], async () => 1, {
        onItemSettled: () => {
          throw new Error("listener broke");
        },
      }),
    ).rejects.toThrow("listener broke");
    expect(await queue.run([2], async () => 2)).toEqual([{ item: 2, status: "success", value: 2 }]);
  });
});

describe("summarizeBatch", () => {
  it.each([
    [[], { total: 0, success: 0, error: 0, cancelled: 0 }],
    [
      ["success", "error", "success", "cancelled", "success"],
      { total: 5, success: 3, error: 1, cancelled: 1 },
    ],
  ] as const)("counts %j", (statuses, expected) => {
    expect(summarizeBatch(statuses.map((status) => ({ status })))).toEqual(expected);
  });
});
