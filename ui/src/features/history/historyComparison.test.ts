import { describe, expect, it } from "vitest";
import { comparisonChoice } from "./HistoryPanel";

const list = (...ids: string[]) => ids.map((id) => ({ id }));

describe("comparisonChoice", () => {
  it.each([
    ["fresh choices: the newest against the one before", list("c", "b", "a"), "", "", ["b", "c"]],
    ["kept while listed", list("c", "b", "a"), "a", "b", ["a", "b"]],
    ["a deleted choice falls back", list("c", "a"), "b", "c", ["a", "c"]],
    ["one entry", list("a"), "", "", ["a", "a"]],
    ["none", [], "x", "y", ["", ""]],
  ])("%s", (_label, history, from, to, expected) => {
    expect(comparisonChoice(history, from, to)).toEqual(expected);
  });
});
