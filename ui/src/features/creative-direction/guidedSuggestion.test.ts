import { describe, expect, it } from "vitest";
import { emptySelection } from "./facetSelection";
import { guidedSuggestion } from "./guidedSuggestion";

describe("guided suggestion", () => {
  it("suggests nothing before any other answer or when nothing scores", () => {
    expect(guidedSuggestion(emptySelection(), "moods")).toBeNull();
    expect(guidedSuggestion({ ...emptySelection(), moods: ["calm"] }, "moods")).toBeNull();
  });

  it("follows the direction the other answers point to, ties to the earlier direction", () => {
    const selection = { ...emptySelection(), moods: ["dark"], energies: ["high"], grooves: ["half-time"] };
    const instruments = guidedSuggestion(selection, "instruments");
    expect(instruments?.direction.id).toBe("trap-drill");
    expect(instruments?.optionIds).toEqual(["808", "electronic-drums", "synths"]);
    // hip-hop and rnb-soul both weigh "warm" 3: the earlier one in the catalog wins.
    const tied = guidedSuggestion({ ...emptySelection(), moods: ["warm"] }, "grooves");
    expect(tied?.direction.id).toBe("hip-hop");
    expect(tied?.optionIds).toEqual(["swung"]);
  });
});
