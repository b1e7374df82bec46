import { act, fireEvent, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { deferred, installFakeShell } from "../../testing/fakeShell";
import { renderInLanguage } from "../../testing/renderInLanguage";
import { fakeProjectActions } from "../../testing/projectFixtures";
import { RevealButton } from "./RevealButton";

function renderReveal() {
  const actions = fakeProjectActions();
  renderInLanguage(<RevealButton path="/music/mix v2.wav" disabled={false} actions={actions} />);
  return actions;
}

describe("RevealButton", () => {
  it("answers the press at once and tells a failure in the toast", async () => {
    const shell = installFakeShell();
    const answer = deferred<unknown>();
    shell.answer("reveal_in_finder", () => answer.promise);
    const actions = renderReveal();
    const button = screen.getByRole("button", { name: "Show in Folder" });
    fireEvent.click(button);
    expect(button.getAttribute("aria-busy")).toBe("true");
    expect(actions.onStatusChange).toHaveBeenLastCalledWith("Opening the folder…", "info");

    await act(async () => answer.reject(new Error("Path is unavailable or was moved: /music/mix v2.wav")));
    expect(actions.onStatusChange).toHaveBeenCalledTimes(2);
    expect(vi.mocked(actions.onStatusChange).mock.calls[1]?.[1]).toBe("danger");
    expect(actions.showError).not.toHaveBeenCalled();
    expect(button.getAttribute("aria-busy")).toBeNull();
  });
});
