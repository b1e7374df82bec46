import { act, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DelayReverbCalculator } from "./DelayReverbCalculator";
import { renderInLanguage } from "../../testing/renderInLanguage";

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("DelayReverbCalculator", () => {
  it.each([
    ["takes the value", () => Promise.resolve(), "Copied: 500 ms"],
    ["refuses it", () => Promise.reject(new Error("denied")), "Could not copy to the clipboard"],
  ])("copies a clicked time and says so when the clipboard %s", async (_case, writeText, expected) => {
    const write = vi.fn(writeText);
    vi.stubGlobal("navigator", { clipboard: { writeText: write } });
    const statuses: string[] = [];
    renderInLanguage(<DelayReverbCalculator onStatusChange={(line) => statuses.push(line)} />);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Copy 500 ms" }));
    });
    expect(write).toHaveBeenCalledWith("500 ms");
    expect(screen.getByRole("status").textContent).toBe(expected);
    expect(statuses).toEqual([expected]);
  });
});
