import { describe, expect, it } from "vitest";
import { textLookup } from "./textTables";

const lookup = textLookup<"greeting" | "files" | "onlyEnglish">({
  en: { greeting: "Hello, {name}", files: "{count} {one:file|other:files}", onlyEnglish: "English" },
  ru: { greeting: "Привет, {name}", files: "{count} {one:файл|few:файла|many:файлов|other:файла}" },
});

describe("textLookup", () => {
  it.each([
    ["ru", "greeting", { name: "Ася" }, "Привет, Ася"],
    ["en", "greeting", { name: "Ann" }, "Hello, Ann"],
    ["ru", "onlyEnglish", undefined, "English"],
    ["de", "greeting", { name: "Ann" }, "Hello, Ann"],
    ["ru", "files", { count: 5 }, "5 файлов"],
    ["en", "files", { count: 1 }, "1 file"],
  ] as const)("%s %s reads the language's table, else English", (language, key, values, expected) => {
    expect(lookup(language, key, values)).toBe(expected);
  });

  it("answers an empty text for a key no table has, such as one from old stored data", () => {
    expect(lookup("ru", "missing" as "greeting")).toBe("");
    expect(lookup("en", "toString" as "greeting")).toBe("");
  });
});
