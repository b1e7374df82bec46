import { act } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { RecentTracksPanel } from "../features/recent/RecentTracksPanel";
import { installFakeShell } from "../testing/fakeShell";
import { renderInLanguage } from "../testing/renderInLanguage";
import { ShellContext } from "./shellContext";

// The recent files panel loads its list only inside the desktop application.
async function loadsRecentFiles(wrap: (view: ReactNode) => ReactNode): Promise<boolean> {
  const shell = installFakeShell();
  shell.answer("load_recent_files", []);
  renderInLanguage(<>{wrap(<RecentTracksPanel revision={0} onAudioInfoChange={vi.fn()} onStatusChange={vi.fn()} />)}</>);
  await act(async () => undefined);
  return shell.callsOf("load_recent_files").length > 0;
}

describe("the shell's decision", () => {
  it.each([
    ["a shell that decided it is outside the application", false, false],
    ["a shell that decided it is inside", true, true],
  ])("is what a view follows in %s, whatever the page offers", async (_, desktop, loads) => {
    expect(await loadsRecentFiles((view) => <ShellContext.Provider value={{ desktop }}>{view}</ShellContext.Provider>)).toBe(loads);
  });

  it("falls back to the page for a view mounted without a shell", async () => {
    expect(await loadsRecentFiles((view) => view)).toBe(true);
  });
});
