import { describe, expect, it } from "vitest";
import { en } from "./catalog.en";
import { ru } from "./catalog.ru";
import { pluralBlockCategories, selectPluralForms } from "./plural";
import { formattingLocale, translate, type CatalogKey } from "./translate";

describe("counted texts", () => {
  it.each<[string, number, string]>([
    ["en", 0, "0 checks"],
    ["en", 1, "1 check"],
    ["en", 2, "2 checks"],
    ["en", 21, "21 checks"],
    ["ru", 0, "0 проверок"],
    ["ru", 1, "1 проверка"],
    ["ru", 2, "2 проверки"],
    ["ru", 4, "4 проверки"],
    ["ru", 5, "5 проверок"],
    ["ru", 11, "11 проверок"],
    ["ru", 12, "12 проверок"],
    ["ru", 21, "21 проверка"],
    ["ru", 22, "22 проверки"],
    ["ru", 25, "25 проверок"],
    ["ru", 111, "111 проверок"],
    ["ru", 1.5, "1.5 проверки"],
    ["de", 1, "1 check"],
  ])("counts %s %d", (language, count, expected) => {
    expect(translate(language, "analyzer.historyCount", { count })).toBe(expected);
  });

  it.each<[CatalogKey, number, string]>([
    ["projects.count", 1, "1 project"],
    ["projects.count", 3, "3 projects"],
    ["projects.versionCount", 1, "1 version"],
    ["problemMap.summary", 1, "1 timeline marker"],
    ["batch.folderReady", 1, "Found 1 supported file"],
    ["batch.folderReady", 0, "Found 0 supported files"],
  ])("counts %s %d in English", (key, count, expected) => {
    expect(translate("en", key, { count })).toBe(expected);
  });

  it("falls back to the other form and leaves text outside the blocks alone", () => {
    expect(selectPluralForms("ru", "{count} {one:файл|other:файлов} {name}", 3)).toBe("{count} файлов {name}");
    expect(selectPluralForms("en", "no blocks {count}", 1)).toBe("no blocks {count}");
  });
});

describe("catalog plural blocks", () => {
  it("name exactly the categories their language's rules choose from", () => {
    for (const [language, table] of [
      ["en", en],
      ["ru", ru],
    ] as const) {
      const categories = new Intl.PluralRules(formattingLocale(language)).resolvedOptions().pluralCategories;
      for (const [key, text] of Object.entries(table)) {
        for (const named of pluralBlockCategories(text)) {
          expect([...named].sort(), `${language} ${key}`).toEqual([...categories].sort());
        }
      }
    }
  });
});
