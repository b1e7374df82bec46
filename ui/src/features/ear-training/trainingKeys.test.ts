import { describe, expect, it } from "vitest";
import { roundKeyAction } from "./trainingKeys";

describe("roundKeyAction", () => {
  it.each([
    [" ", 2, false, { kind: "play", target: "pair" }],
    ["a", 2, true, { kind: "play", target: "a" }],
    ["B", 2, false, { kind: "play", target: "b" }],
    ["1", 2, false, { kind: "select", index: 0 }],
    ["5", 5, false, { kind: "select", index: 4 }],
    ["3", 2, false, null],
    ["0", 5, false, null],
    ["2", 2, true, null],
    ["Enter", 2, false, { kind: "check" }],
    ["Enter", 2, true, { kind: "next" }],
    ["c", 2, false, null],
    ["Escape", 2, false, null],
  ] as const)("%j with %s options (answered: %s) -> %j", (key, options, answered, expected) => {
    expect(roundKeyAction(key, options, answered)).toEqual(expected);
  });
});
