import { describe, expect, it } from "vitest";
import {
  filterCommands,
  firstEnabledIndex,
  nextEnabledIndex,
  paletteCommands,
  type PaletteCommand,
} from "./paletteCommands";
import { isPaletteShortcut } from "./paletteAvailability";

const ids = (list: readonly PaletteCommand[]) => list.map((command) => command.id);

describe("palette commands", () => {
  it("lists the twelve commands in order with titles in the current language", () => {
    const en = paletteCommands("en");
    expect(en).toHaveLength(12);
    expect(en.map((command) => command.title).slice(0, 3)).toEqual(["Open Start", "Find a Direction", "Plan My Track"]);
    expect(paletteCommands("ru").find((command) => command.id === "tap-bpm")?.title).toBe("Настучать BPM");
    expect(en.every((command) => command.disabled === undefined)).toBe(true);
  });

  it.each([
    ["en", "  START ", ["open-start"]],
    ["en", "true peak", ["analyze-track"]],
    ["en", "shift", ["clear-current-session"]],
    ["en", ",", ["open-settings"]],
    ["ru", "bpm", ["tap-bpm"]],
    ["en", "bpm", ["tap-bpm"]],
    ["ru", "ПРОВЕРКА", ["analyze-track"]],
    ["ru", "Недавние", ["open-recent-files"]],
    ["en", "history", ["open-recent-files"]],
    ["en", "peak rms", ["analyze-track"]],
    ["en", "zzz", []],
  ])("in %s, %j finds %j", (language, query, expected) => {
    expect(ids(filterCommands(paletteCommands(language as "en" | "ru"), query))).toEqual(expected);
  });

  it("keeps every command for an empty query and the table order for several matches", () => {
    const all = paletteCommands("en");
    expect(filterCommands(all, "   ")).toEqual(all);
    expect(ids(filterCommands(all, "open"))).toEqual([
      "open-start",
      "open-audio-file",
      "open-reference-player",
      "open-projects",
      "open-training",
      "open-recent-files",
      "open-settings",
    ]);
  });

  it("moves the selection around the list, skipping disabled commands", () => {
    const list = paletteCommands("en")
      .slice(0, 4)
      .map((command, index) => (index === 0 || index === 3 ? { ...command, disabled: true } : command));
    expect(firstEnabledIndex(list)).toBe(1);
    expect(nextEnabledIndex(list, 2, 1)).toBe(1);
    expect(nextEnabledIndex(list, 1, -1)).toBe(2);
    expect(nextEnabledIndex(list, -1, 1)).toBe(1);
    expect(nextEnabledIndex([], 0, 1)).toBe(-1);
    const none = list.map((command) => ({ ...command, disabled: true }));
    expect(firstEnabledIndex(none)).toBe(-1);
    expect(nextEnabledIndex(none, 0, 1)).toBe(-1);
  });

  it.each([
    [{ key: "k", ctrlKey: true, metaKey: false, altKey: false }, true],
    [{ key: "K", ctrlKey: false, metaKey: true, altKey: false }, true],
    [{ key: "k", ctrlKey: false, metaKey: false, altKey: false }, false],
    [{ key: "k", ctrlKey: true, metaKey: false, altKey: true }, false],
  ])("%j opens the palette: %s", (event, expected) => {
    expect(isPaletteShortcut(event)).toBe(expected);
  });
});
