import { act, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../testing/fakeShell";
import { trackProject } from "../../testing/projectFixtures";
import type { ProjectActions } from "./projectActions";
import { ProjectNotesSaver, projectNotesSaver } from "./projectNotesSaver";
import { ProjectOverviewTab } from "./ProjectOverviewTab";
import { ProjectsClient } from "./projectsClient";
import type { TrackProject } from "../../records/projects";
import { renderInLanguage } from "../../testing/renderInLanguage";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("notes saver", () => {
  it("saves once per project after the last keystroke, in first-scheduled order, one save at a time", async () => {
    const saved: string[] = [];
    const saver = new ProjectNotesSaver(500, async (projectId, notes) => {
      saved.push(`${projectId}:${notes}`);
      return [];
    });
    saver.schedule("a", "1");
    saver.schedule("b", "x");
    await vi.advanceTimersByTimeAsync(400);
    saver.schedule("a", "12");
    await vi.advanceTimersByTimeAsync(499);
    expect(saved).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(saved).toEqual(["a:12", "b:x"]);
  });

  it("flushes at once and reports a failure without stopping the others", async () => {
    const onError = vi.fn();
    const onSaved = vi.fn();
    const saver = new ProjectNotesSaver(500, async (projectId) => {
      if (projectId === "a") {
        throw new Error("disk full");
      }
      return [];
    });
    saver.schedule("a", "1", { onError });
    saver.schedule("b", "2", { onSaved });
    await saver.flush();
    expect(onError).toHaveBeenCalledWith(new Error("disk full"));
    expect(onSaved).toHaveBeenCalledWith([]);
  });
});

/** The overview tab inside a host that replaces the project the way the workspace does. */
function Host({ initial }: { initial: TrackProject }) {
  const [project, setProject] = useState(initial);
  const actions: ProjectActions = {
    busy: false,
    availability: new Map(),
    runBusy: async () => true,
    replaceProjects: (projects) => projects[0] && setProject(projects[0]),
    showMessage: () => undefined,
    showError: () => undefined,
    onStatusChange: () => undefined,
  };
  return <ProjectOverviewTab project={project} references={[]} actions={actions} />;
}

describe("project notes field", () => {
  it("keeps everything typed while a save is in flight, though the core trims what it stores", async () => {
    const saves: { notes: string; answer: ReturnType<typeof deferred<TrackProject[]>> }[] = [];
    vi.spyOn(ProjectsClient, "saveNotes").mockImplementation((_projectId, notes) => {
      const answer = deferred<TrackProject[]>();
      saves.push({ notes, answer });
      return answer.promise;
    });
    renderInLanguage(<Host initial={trackProject()} />);
    const field = screen.getByPlaceholderText("Ideas, feedback, what to fix next") as HTMLTextAreaElement;

    fireEvent.change(field, { target: { value: "Bass " } });
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(saves.map((save) => save.notes)).toEqual(["Bass "]);

    // Typing goes on while the first save runs; its trimmed answer arrives meanwhile, and what
    // was typed in between is sent at once.
    fireEvent.change(field, { target: { value: "Bass to" } });
    await act(async () => saves[0]!.answer.resolve([trackProject({ notes: "Bass", notesUpdatedAtMs: 2 })]));
    expect(field.value).toBe("Bass to");
    expect(saves.map((save) => save.notes)).toEqual(["Bass ", "Bass to"]);
    fireEvent.change(field, { target: { value: "Bass too loud " } });
    await act(async () => saves[1]!.answer.resolve([trackProject({ notes: "Bass to", notesUpdatedAtMs: 3 })]));
    expect(field.value).toBe("Bass too loud ");

    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(saves.map((save) => save.notes)).toEqual(["Bass ", "Bass to", "Bass too loud "]);
    await act(async () => saves[2]!.answer.resolve([trackProject({ notes: "Bass too loud", notesUpdatedAtMs: 4 })]));
    expect(field.value).toBe("Bass too loud ");
    expect(screen.getByText(/^Saved /)).toBeTruthy();
  });

  it("takes the stored notes when they differ from what was sent", async () => {
    vi.spyOn(ProjectsClient, "saveNotes").mockResolvedValue([trackProject({ notes: "changed elsewhere" })]);
    renderInLanguage(<Host initial={trackProject()} />);
    const field = screen.getByPlaceholderText("Ideas, feedback, what to fix next") as HTMLTextAreaElement;
    fireEvent.change(field, { target: { value: "mine" } });
    await act(() => projectNotesSaver.flush());
    expect(field.value).toBe("changed elsewhere");
  });
});
