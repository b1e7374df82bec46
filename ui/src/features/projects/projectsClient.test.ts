// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { installFakeShell } from "../../testing/fakeShell";
import { projectVersion, trackProject } from "../../testing/projectFixtures";
import { ProjectsClient, collectProjectPaths, pickComparisonVersions } from "./projectsClient";

afterEach(() => {
  delete (window as { webkit?: unknown }).webkit;
});

describe("comparison versions", () => {
  const project = trackProject({ versions: [projectVersion(3), projectVersion(2), projectVersion(1)] });

  it.each([
    ["defaults to the previous version against the newest", "", "", "version-2", "version-3"],
    ["keeps chosen ids", "version-1", "version-2", "version-1", "version-2"],
    ["falls back for ids that are gone", "gone", "gone", "version-2", "version-3"],
    ["allows the same version on both sides", "version-1", "version-1", "version-1", "version-1"],
  ])("%s", (_name, fromId, toId, from, to) => {
    const picked = pickComparisonVersions(project, fromId, toId);
    expect([picked.from?.id, picked.to?.id]).toEqual([from, to]);
  });

  it("has no pair without versions and no from with one version", () => {
    expect(pickComparisonVersions(trackProject(), "", "")).toEqual({ from: null, to: null });
    const single = pickComparisonVersions(trackProject({ versions: [projectVersion(1)] }), "", "");
    expect([single.from, single.to?.id]).toEqual([null, "version-1"]);
  });
});

describe("project paths", () => {
  it("collects reference, linked files and versions per project, each path once", () => {
    const projects = [
      trackProject({
        referencePath: "/ref.wav",
        linkedFiles: [{ id: "f", label: "Stems", path: "/stems.zip", addedAtMs: 1 }],
        versions: [projectVersion(2), projectVersion(1)],
      }),
      trackProject({ id: "p2", referencePath: "/music/mix-v1.wav", versions: [projectVersion(1)] }),
    ];
    expect(collectProjectPaths(projects)).toEqual(["/ref.wav", "/stems.zip", "/music/mix-v2.wav", "/music/mix-v1.wav"]);
  });

  it("checks more than 250 paths in consecutive slices, answers in order", async () => {
    const shell = installFakeShell();
    shell.answer("check_project_paths", (args: Record<string, unknown>) =>
      (args.paths as string[]).map((path) => ({ path, available: !path.endsWith("7") })),
    );
    const paths = Array.from({ length: 501 }, (_, index) => `/p/${index}`);
    const answer = await ProjectsClient.checkProjectPaths(paths);
    const sliceSizes = shell.callsOf("check_project_paths").map((args) => (args.paths as string[]).length);
    expect(sliceSizes).toEqual([250, 250, 1]);
    expect(answer.map((item) => item.path)).toEqual(paths);
    expect(answer[7]?.available).toBe(false);
  });
});
