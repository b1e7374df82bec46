import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { fakeProjectActions, projectVersion, trackProject } from "../../testing/projectFixtures";
import { ProjectVersionsTab } from "./ProjectVersionsTab";
import type { TrackProject } from "../../records/projects";
import { renderInLanguage } from "../../testing/renderInLanguage";

const actions = fakeProjectActions();

const tab = (project: TrackProject) => (
  <ProjectVersionsTab project={project} currentEntry={null} actions={actions} onOpenInCompare={vi.fn()} />
);

const pickedPair = () => {
  const panel = document.querySelector<HTMLElement>(".project-comparison");
  if (!panel) {
    return null;
  }
  const [from, to] = within(panel).getAllByRole<HTMLSelectElement>("combobox");
  return [from!.value, to!.value];
};

describe("ProjectVersionsTab comparison pair", () => {
  it("follows the newest two versions as they are added, until the user picks", () => {
    // Versions are stored newest first.
    const { rerender } = renderInLanguage(tab(trackProject({ versions: [projectVersion(1)] })));
    expect(pickedPair()).toBeNull();

    rerender(tab(trackProject({ versions: [projectVersion(2), projectVersion(1)] })));
    expect(pickedPair()).toEqual(["version-1", "version-2"]);
    expect(screen.queryByText(/same version/i)).toBeNull();

    rerender(tab(trackProject({ versions: [projectVersion(3), projectVersion(2), projectVersion(1)] })));
    expect(pickedPair()).toEqual(["version-2", "version-3"]);

    const [from] = screen.getAllByRole<HTMLSelectElement>("combobox");
    fireEvent.change(from!, { target: { value: "version-1" } });
    rerender(
      tab(trackProject({ versions: [projectVersion(4), projectVersion(3), projectVersion(2), projectVersion(1)] })),
    );
    expect(pickedPair()).toEqual(["version-1", "version-4"]);
  });

  it("falls back to the default pair when a picked version is deleted", () => {
    const three = [projectVersion(3), projectVersion(2), projectVersion(1)];
    const { rerender } = renderInLanguage(tab(trackProject({ versions: three })));
    fireEvent.change(screen.getAllByRole("combobox")[0]!, { target: { value: "version-1" } });
    rerender(tab(trackProject({ versions: [projectVersion(3), projectVersion(2)] })));
    expect(pickedPair()).toEqual(["version-2", "version-3"]);
  });
});
