import { act, fireEvent, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { CommandPalette } from "./CommandPalette";
import { paletteCommands, type PaletteCommand } from "./paletteCommands";
import { renderInLanguage } from "../../testing/renderInLanguage";

function renderPalette(commands: PaletteCommand[] = paletteCommands("en")) {
  const onClose = vi.fn();
  const onRunCommand = vi.fn();
  const view = renderInLanguage(
    <CommandPalette isOpen commands={commands} onClose={onClose} onRunCommand={onRunCommand} />,
  );
  return { ...view, onClose, onRunCommand };
}

const search = () => screen.getByRole("combobox", { name: "Search commands" }) as HTMLInputElement;
const selectedTitle = () => document.querySelector('.command-option[data-active="true"] .command-title')?.textContent;
const key = (name: string) => fireEvent.keyDown(window, { key: name });

describe("CommandPalette", () => {
  it("selects the first command, wraps with the arrows and runs the selection with Enter", () => {
    const { onRunCommand } = renderPalette();
    expect(selectedTitle()).toBe("Open Start");
    key("ArrowUp");
    expect(selectedTitle()).toBe("Clear Current Session");
    key("ArrowDown");
    expect(selectedTitle()).toBe("Open Start");
    key("ArrowDown");
    expect(search().getAttribute("aria-activedescendant")).toMatch(/-option-find-direction$/);
    key("Enter");
    expect(onRunCommand).toHaveBeenCalledWith(expect.objectContaining({ id: "find-direction" }));
  });

  it("narrows as the user types and says when nothing is left, where Enter does nothing", () => {
    const { onRunCommand } = renderPalette();
    fireEvent.change(search(), { target: { value: "tempo" } });
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual(["Tap BPMB"]);
    expect(selectedTitle()).toBe("Tap BPM");
    fireEvent.change(search(), { target: { value: "nothing like this" } });
    expect(screen.getByRole("status").textContent).toBe("No commands");
    key("Enter");
    expect(onRunCommand).not.toHaveBeenCalled();
  });

  it("never selects or runs a disabled command", () => {
    const commands = paletteCommands("en").map((command, index) =>
      index === 0 ? { ...command, disabled: true } : command,
    );
    const { onRunCommand } = renderPalette(commands);
    expect(selectedTitle()).toBe("Find a Direction");
    key("ArrowUp");
    key("ArrowDown");
    expect(selectedTitle()).toBe("Find a Direction");
    const disabled = screen.getByRole("option", { name: /Open Start/ });
    expect(disabled.hasAttribute("disabled")).toBe(true);
    fireEvent.click(disabled);
    expect(onRunCommand).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("option", { name: /Find a Direction/ }));
    expect(onRunCommand).toHaveBeenCalledWith(expect.objectContaining({ id: "find-direction" }));
  });

  it("closes on Escape and on a press on the backdrop, not on a press inside", () => {
    const { onClose } = renderPalette();
    fireEvent.mouseDown(search());
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector(".command-overlay")!);
    key("Escape");
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("focuses the search field on the next turn and gives focus back when closed", async () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    const { rerender } = renderPalette();
    await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(document.activeElement).toBe(search());
    rerender(
      <CommandPalette isOpen={false} commands={[]} onClose={() => undefined} onRunCommand={() => undefined} />,
    );
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });

  it("keeps Tab inside the palette", async () => {
    renderPalette();
    const options = screen.getAllByRole("option");
    options[options.length - 1]!.focus();
    key("Tab");
    expect(document.activeElement).toBe(search());
    fireEvent.keyDown(window, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(options[options.length - 1]);
  });
});
