import { describe, expect, expectTypeOf, it, vi } from "vitest";
import { createIntentStore, type Intent, type IntentOf } from "./intents";
import type { ProjectTab } from "./sectionTypes";

const project = (projectId: string): Intent => ({ kind: "open-project", projectId, tab: "direction" });

describe("the intent store", () => {
  it("keeps a request raised before its listener and hands it over once, with the newest payload", () => {
    const intents = createIntentStore();
    intents.dispatch(project("p1"));
    intents.dispatch(project("p2"));
    const first = vi.fn();
    const unsubscribe = intents.subscribe("open-project", first);
    expect(first.mock.calls).toEqual([[project("p2")]]);
    unsubscribe();

    // The next mount finds nothing left over.
    const second = vi.fn();
    intents.subscribe("open-project", second);
    expect(second).not.toHaveBeenCalled();
  });

  it("delivers at once to every listener of the kind and keeps nothing for a later one", () => {
    const intents = createIntentStore();
    const [a, b, other, later] = [vi.fn(), vi.fn(), vi.fn(), vi.fn()];
    intents.subscribe("open-direction", a);
    intents.subscribe("open-direction", b);
    intents.subscribe("open-production", other);
    intents.dispatch({ kind: "open-direction" });
    intents.dispatch({ kind: "open-direction" });
    expect([a.mock.calls.length, b.mock.calls.length, other.mock.calls.length]).toEqual([2, 2, 0]);
    intents.subscribe("open-direction", later);
    expect(later).not.toHaveBeenCalled();
  });

  it("holds a request again once its listener has gone", () => {
    const intents = createIntentStore();
    const gone = vi.fn();
    intents.subscribe("open-audio-dialog", gone)();
    intents.dispatch({ kind: "open-audio-dialog" });
    expect(gone).not.toHaveBeenCalled();
    const next = vi.fn();
    intents.subscribe("open-audio-dialog", next);
    expect(next).toHaveBeenCalledTimes(1);
  });

  it("drops a notice nobody listens to, and tells the listeners of the moment", () => {
    const intents = createIntentStore();
    intents.dispatch({ kind: "recent-files-changed" });
    const listener = vi.fn();
    intents.subscribe("recent-files-changed", listener);
    expect(listener).not.toHaveBeenCalled();
    intents.dispatch({ kind: "recent-files-changed" });
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it("keeps each store's requests to itself", () => {
    const raised = createIntentStore();
    raised.dispatch({ kind: "open-start" });
    const elsewhere = vi.fn();
    createIntentStore().subscribe("open-start", elsewhere);
    expect(elsewhere).not.toHaveBeenCalled();
  });

  it("types each kind's payload", () => {
    expectTypeOf<IntentOf<"open-project">>().toEqualTypeOf<{
      kind: "open-project";
      projectId: string;
      tab: ProjectTab;
    }>();
    const intents = createIntentStore();
    intents.subscribe("open-in-compare", (intent) => {
      expectTypeOf(intent.referencePath).toEqualTypeOf<string | null>();
    });
    // @ts-expect-error a project request names its project and tab
    intents.dispatch({ kind: "open-project" });
    // @ts-expect-error a tab the projects view does not have
    intents.dispatch({ kind: "open-project", projectId: "p1", tab: "mixing" });
  });
});
