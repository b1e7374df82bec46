import { describe, expect, it, vi } from "vitest";
import type { UnlistenFn } from "./bridge";
import { subscribeForEffect } from "./effectSubscription";

/** A subscription the test grants or refuses by hand, with the handler it was given. */
function pendingSubscription() {
  let grant: (unlisten: UnlistenFn) => void = () => undefined;
  let refuse: (error: unknown) => void = () => undefined;
  let handler: (event: number) => void = () => undefined;
  const listen = (given: (event: number) => void) => {
    handler = given;
    return new Promise<UnlistenFn>((resolve, reject) => {
      grant = resolve;
      refuse = reject;
    });
  };
  return { listen, grant: (unlisten: UnlistenFn) => grant(unlisten), refuse: (e: unknown) => refuse(e), emit: (n: number) => handler(n) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("subscribeForEffect", () => {
  it("delivers events until the cleanup, then ends the granted subscription", async () => {
    const subscription = pendingSubscription();
    const seen: number[] = [];
    const unlisten = vi.fn();
    const cleanup = subscribeForEffect(subscription.listen, (event) => seen.push(event));
    subscription.grant(unlisten);
    await settle();
    subscription.emit(1);
    cleanup();
    subscription.emit(2);
    expect(seen).toEqual([1]);
    expect(unlisten).toHaveBeenCalledTimes(1);
  });

  it("ends a subscription granted after the cleanup and passes it no events meanwhile", async () => {
    const subscription = pendingSubscription();
    const seen: number[] = [];
    const unlisten = vi.fn();
    const cleanup = subscribeForEffect(subscription.listen, (event) => seen.push(event));
    cleanup();
    subscription.emit(1);
    subscription.grant(unlisten);
    await settle();
    expect(seen).toEqual([]);
    expect(unlisten).toHaveBeenCalledTimes(1);
  });

  it("reports a refusal only while the subscription is still wanted", async () => {
    const refusals: unknown[] = [];
    const wanted = pendingSubscription();
    subscribeForEffect(wanted.listen, () => undefined, (error) => refusals.push(error));
    wanted.refuse("no events");
    const dropped = pendingSubscription();
    subscribeForEffect(dropped.listen, () => undefined, (error) => refusals.push(error))();
    dropped.refuse("late");
    await settle();
    expect(refusals).toEqual(["no events"]);
  });
});
