import { fireEvent, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { BpmTap } from "./BpmTap";
import { renderInLanguage } from "../../testing/renderInLanguage";

describe("BpmTap", () => {
  it.each([
    ["en", "120.0", "120.0 BPM"],
    ["ru", "120,0", "120,0 BPM"],
  ] as const)("shows a steady tempo to one decimal in %s", (language, meter, status) => {
    const now = vi.spyOn(performance, "now");
    renderInLanguage(<BpmTap isKeyboardEnabled={false} onStatusChange={() => undefined} />, language);
    const pad = document.querySelector<HTMLButtonElement>(".bpm-tap-pad")!;
    for (const time of [0, 500, 1000]) {
      now.mockReturnValue(time);
      fireEvent.click(pad);
    }
    expect(screen.getByTestId("bpm-value").textContent).toBe(meter);
    expect(screen.getByRole("status").textContent).toBe(status);
    now.mockRestore();
  });
});
