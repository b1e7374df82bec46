import { describe, expect, it, vi } from "vitest";
import { wavInfo } from "../../testing/fixtures";
import {
  createReferenceJobId,
  filterReferences,
  normalizeSearchText,
  parseReferenceTags,
  titleFromFileName,
} from "./referenceSearch";
import type { ReferenceEntry } from "../../records/references";

function entry(id: string, title: string, artist: string, fileName: string, tags: string[]): ReferenceEntry {
  return {
    id,
    path: `/refs/${fileName}`,
    fileName,
    title,
    artist,
    tags,
    comment: "",
    file: wavInfo(`/refs/${fileName}`),
    analysis: null,
    addedAtMs: 1,
    updatedAtMs: 1,
  };
}

const LIBRARY = [
  entry("1", "Café Nights", "Zoë", "cafe.wav", ["Pop", "wide"]),
  entry("2", "Ёлка", "Йорш", "yolka.flac", ["rock"]),
  entry("3", "Deep Blue", "Ocean", "deep blue.wav", ["ambient", "vocal"]),
];

describe("normalizeSearchText", () => {
  it.each([
    ["  Café   NIGHTS \t", "cafe nights"],
    ["Ёлка Йорш", "елка иорш"],
    ["ﬁne", "fine"],
  ])("reads %j as %j", (text, normalized) => {
    expect(normalizeSearchText(text)).toBe(normalized);
  });
});

describe("filterReferences", () => {
  it.each<[string, string[]]>([
    ["   ", ["1", "2", "3"]],
    ["cafe", ["1"]],
    ["CAFÉ zoe", ["1"]],
    ["елка", ["2"]],
    ["ЙОРШ", ["2"]],
    ["voc deep", ["3"]],
    ["po", ["1"]],
    ["blue ambient", ["3"]],
    ["nights rock", []],
    ["wav", ["1", "3"]],
  ])("finds %j in %j", (query, ids) => {
    expect(filterReferences(LIBRARY, query).map((item) => item.id)).toEqual(ids);
  });

  it("hands back a new list", () => {
    expect(filterReferences(LIBRARY, "")).not.toBe(LIBRARY);
  });
});

describe("parseReferenceTags", () => {
  it("keeps the first spelling of each tag and skips empty pieces", () => {
    expect(parseReferenceTags("Pop, pop, , Vocal")).toEqual(["Pop", "Vocal"]);
    expect(parseReferenceTags(" ,  ")).toEqual([]);
  });

  it("takes at most twenty tags", () => {
    const text = Array.from({ length: 25 }, (_, i) => `tag${i}`).join(",");
    expect(parseReferenceTags(text)).toEqual(Array.from({ length: 20 }, (_, i) => `tag${i}`));
  });
});

describe("titleFromFileName", () => {
  it.each([
    ["mix.final.wav", "mix.final"],
    ["noextension", "noextension"],
    [".hidden", ".hidden"],
    ["song.wav", "song"],
  ])("%s -> %s", (name, title) => {
    expect(titleFromFileName(name)).toBe(title);
  });
});

describe("createReferenceJobId", () => {
  it("is the time and the hexadecimal digits of a random fraction", () => {
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_000);
    vi.spyOn(Math, "random").mockReturnValue(0.5);
    expect(createReferenceJobId()).toBe("reference-1700000000000-8");
    vi.restoreAllMocks();
  });
});
