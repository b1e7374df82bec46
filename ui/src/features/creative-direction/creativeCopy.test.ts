import { describe, expect, it } from "vitest";
import { creativeCopyEn } from "./creativeCopy.en";
import { creativeCopyRu } from "./creativeCopy.ru";
import {
  creativeFocusLabel,
  creativePlatformLabel,
  creativeRoleBody,
  translateCreative,
} from "./creativeCopy";

describe("creative copy", () => {
  it("has the same 116 keys in both languages, in the same order, none blank", () => {
    const english = Object.keys(creativeCopyEn);
    expect(english).toHaveLength(116);
    expect(Object.keys(creativeCopyRu)).toEqual(english);
    for (const table of [creativeCopyEn, creativeCopyRu]) {
      for (const text of Object.values(table)) {
        expect(text.trim()).not.toBe("");
      }
    }
  });

  it("fills placeholders and maps the vocabulary to its labels", () => {
    expect(translateCreative("en", "creative.progress", { current: 2, total: 7 })).toBe("Question 2 of 7");
    expect(translateCreative("ru", "creative.save.session")).toBe("Ничего не сохранится, пока вы не выберете проект");
    expect(translateCreative("en", "creative.intro.title", { project: "Night Demo" })).toBe(
      "Choose a clear direction for Night Demo",
    );
    expect(creativeFocusLabel("en", "sound-design")).toBe("Sound design");
    expect(creativeFocusLabel("en", "low-end")).toBe("Low end");
    expect(creativePlatformLabel("en", "youtube-music")).toBe("YouTube Music");
    expect(creativeRoleBody("ru", "experiment")).toBe(
      "Используйте этот контраст точечно, чтобы гибрид не потерял ясность.",
    );
  });
});
