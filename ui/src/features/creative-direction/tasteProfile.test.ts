// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  TASTE_PROFILE_KEY,
  clearTasteProfile,
  parseTasteProfile,
  readTasteProfile,
  writeTasteProfile,
} from "./tasteProfile";

afterEach(() => {
  vi.restoreAllMocks();
  window.localStorage.clear();
});

describe("taste profile", () => {
  it("drops repeats and unknown ids and keeps the first three favourites", () => {
    const text = JSON.stringify({
      version: 1,
      favoriteDirectionIds: ["techno", "techno", "polka", 7, "pop", "house", "lofi-chill"],
      exploration: "balanced",
    });
    expect(parseTasteProfile(text)).toEqual({
      version: 1,
      favoriteDirectionIds: ["techno", "pop", "house"],
      exploration: "balanced",
    });
  });

  it.each([
    ["no text", null],
    ["empty text", ""],
    ["broken JSON", "{"],
    ["a list", "[]"],
    ["version 2", JSON.stringify({ version: 2, favoriteDirectionIds: ["pop"], exploration: "balanced" })],
    ["exploration wild", JSON.stringify({ version: 1, favoriteDirectionIds: ["pop"], exploration: "wild" })],
    ["only unknown favourites", JSON.stringify({ version: 1, favoriteDirectionIds: ["polka"], exploration: "familiar" })],
    ["favourites that are not a list", JSON.stringify({ version: 1, favoriteDirectionIds: "pop", exploration: "familiar" })],
  ])("reads %s as none", (_case, text) => {
    expect(parseTasteProfile(text)).toBeNull();
  });

  it("writes the normalised profile under its key and clears it", () => {
    expect(
      writeTasteProfile({ version: 1, favoriteDirectionIds: ["pop", "pop", "techno"], exploration: "surprising" }),
    ).toBe(true);
    expect(JSON.parse(window.localStorage.getItem(TASTE_PROFILE_KEY)!)).toEqual({
      version: 1,
      favoriteDirectionIds: ["pop", "techno"],
      exploration: "surprising",
    });
    expect(readTasteProfile()?.favoriteDirectionIds).toEqual(["pop", "techno"]);
    expect(writeTasteProfile({ version: 1, favoriteDirectionIds: [], exploration: "balanced" })).toBe(false);
    expect(clearTasteProfile()).toBe(true);
    expect(readTasteProfile()).toBeNull();
  });

  it("treats a failing storage as no profile", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("QuotaExceededError");
    });
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("SecurityError");
    });
    expect(writeTasteProfile({ version: 1, favoriteDirectionIds: ["pop"], exploration: "balanced" })).toBe(false);
    expect(readTasteProfile()).toBeNull();
  });
});
