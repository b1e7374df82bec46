import { describe, expect, it } from "vitest";
import { fakeProjectActions, trackProject } from "../../testing/projectFixtures";
import { ProjectOverviewTab } from "./ProjectOverviewTab";
import { renderInLanguage } from "../../testing/renderInLanguage";

const actions = fakeProjectActions();

const notesLabel = () => document.querySelector(".project-notes-label");

describe("ProjectOverviewTab notes", () => {
  // A new project's notes carry the project's creation time, though nothing was ever typed.
  it.each([
    ["no saved time for notes never typed", "", null],
    ["the saved time apart from the label", "Mix the bass down", /^Saved \S/],
  ])("shows %s", (_case, notes, saved) => {
    renderInLanguage(
      <ProjectOverviewTab
        project={trackProject({ notes, notesUpdatedAtMs: Date.UTC(2026, 11, 18, 8, 41) })}
        references={[]}
        actions={actions}
      />,
    );
    const label = notesLabel()!;
    expect(label.firstChild?.textContent).toBe("Project notes");
    const savedLine = label.querySelector("small")?.textContent ?? null;
    expect(saved === null ? savedLine === null : saved.test(savedLine ?? "")).toBe(true);
  });
});
