import { describe, expect, it } from "vitest";
import { en } from "./catalog.en";
import { ru } from "./catalog.ru";
import {
  fillPlaceholders,
  hasTranslation,
  sectionTitle,
  slotLabel,
  translate,
  translateUncheckedKey,
  type CatalogKey,
} from "./translate";

const placeholders = (text: string) => [...text.matchAll(/\{[a-zA-Z0-9]+\}/g)].map((m) => m[0]).sort();

describe("catalogs", () => {
  it("hold the same keys in the same order in both languages", () => {
    expect(Object.keys(ru)).toEqual(Object.keys(en));
  });

  it("give every key the same placeholders and a non-empty one-line text in both languages", () => {
    for (const key of Object.keys(en) as (keyof typeof en)[]) {
      expect(placeholders(ru[key]), key).toEqual(placeholders(en[key]));
      for (const text of [en[key], ru[key]]) {
        expect(text.trim(), key).not.toBe("");
        expect(text, key).not.toMatch(/[\n<>]/);
      }
    }
  });

  it("use two or three lower camel segments per key", () => {
    for (const key of Object.keys(en)) {
      expect(key).toMatch(/^[a-z][a-zA-Z0-9]*(\.[a-z][a-zA-Z0-9]*){1,2}$/);
    }
  });
});

describe("translate", () => {
  it.each<[string, CatalogKey, string]>([
    ["ru", "section.analyzer", "Проверка трека"],
    ["en", "section.analyzer", "Track Check"],
    ["de", "section.analyzer", "Track Check"],
    ["", "app.utilities", "Utilities"],
  ])("looks up %s %s", (language, key, expected) => {
    expect(translate(language, key)).toBe(expected);
  });

  it("gives nothing for a key from data that neither table holds", () => {
    expect(translateUncheckedKey("ru", "app.noSuchKey")).toBe("");
    expect(translateUncheckedKey("en", "toString")).toBe("");
    expect(translateUncheckedKey("de", "section.analyzer")).toBe("Track Check");
  });

  it("refuses a literal key the catalog lacks when compiling", () => {
    const compileOnly = (language: string) => {
      // @ts-expect-error: not a catalog key
      translate(language, "app.noSuchKey");
    };
    expect(compileOnly).toBeTypeOf("function");
  });

  it("fills a placeholder at every occurrence and leaves unknown ones alone", () => {
    expect(translate("en", "app.selected", { fileName: "mix.wav" })).toBe("Selected: mix.wav");
    expect(fillPlaceholders("{a} and {a}", { a: "x" })).toBe("x and x");
    expect(fillPlaceholders("{a} {b}", { a: "x", c: "unused" })).toBe("x {b}");
  });

  it("inserts values literally and lets later values fill text inserted by earlier ones", () => {
    expect(fillPlaceholders("{a}", { a: "$& \\1 (.*)" })).toBe("$& \\1 (.*)");
    expect(fillPlaceholders("{a}!", { a: "{b}", b: "done" })).toBe("done!");
    // Order matters: a value given earlier is not applied to text inserted after it.
    expect(fillPlaceholders("{a}{b}", { b: "1", a: "{b}" })).toBe("{b}1");
  });

  it("writes numbers in their shortest plain form", () => {
    expect(fillPlaceholders("{n} / {m}", { n: 1234567, m: 0.5 })).toBe("1234567 / 0.5");
  });
});

describe("helpers", () => {
  it("know the English keys only", () => {
    expect(hasTranslation("app.selected")).toBe(true);
    expect(hasTranslation("Selected: {fileName}")).toBe(false);
    expect(hasTranslation("constructor")).toBe(false);
  });

  it("name sections and player slots", () => {
    expect(sectionTitle("en", "bpm")).toBe("Tools");
    expect(sectionTitle("ru", "home")).toBe("Старт");
    expect(slotLabel("en", "a")).toBe("Your Track");
    expect(slotLabel("en", "b")).toBe("Reference");
    expect(slotLabel("en", "c")).toBe("Reference");
  });
});
