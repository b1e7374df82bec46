import { describe, expect, it } from "vitest";
import { assessmentActionKey, assessmentText, isAssessmentKey } from "./assessmentCopy";
import { assessmentEn } from "./assessmentCopy.en";
import { assessmentRu } from "./assessmentCopy.ru";

const GROUP_SIZES = [
  ["assessment.status.", 3],
  ["assessment.target.", 11],
  ["assessment.targetGroup.", 4],
  ["assessment.targetGuidance.", 11],
  ["assessment.targetLimitations.", 11],
  ["assessment.headline.", 3],
  ["assessment.summary.", 3],
  ["assessment.positive.", 5],
  ["assessment.improvement.", 9],
  ["assessment.action.", 9],
] as const;

const FINDINGS_WITH_ACTIONS = [
  "loudnessTooQuiet",
  "loudnessTooLoud",
  "truePeakRisk",
  "clippingRisk",
  "stereoPhaseRisk",
  "lowDynamics",
  "mp3Source",
  "sampleRateLow",
  "loudnessUnavailable",
];

describe("assessment copy tables", () => {
  it("hold the same 69 keys in both languages, grouped in table order", () => {
    const keys = Object.keys(assessmentEn);
    expect(Object.keys(assessmentRu)).toEqual(keys);
    const groupOfEachKey = keys.map((key) => key.slice(0, key.lastIndexOf(".") + 1));
    expect(groupOfEachKey).toEqual(GROUP_SIZES.flatMap(([prefix, size]) => Array<string>(size).fill(prefix)));
  });

  it("give every key a one-line text without placeholders in both languages", () => {
    for (const [key, english] of Object.entries(assessmentEn)) {
      const russian = assessmentRu[key as keyof typeof assessmentEn];
      for (const text of [english, russian]) {
        expect(text.trim(), key).not.toBe("");
        expect(text, key).not.toMatch(/[{}\n<>]/);
      }
    }
  });
});

describe("assessmentText", () => {
  it.each([
    ["en", "assessment.status.needsWork", "Fix the risks first"],
    ["ru", "assessment.status.needsWork", "Сначала устраните риски"],
    ["en", "assessment.target.streaming", "Streaming — universal"],
    ["ru", "assessment.targetGroup.master", "Мастер и архив"],
    ["de", "assessment.target.club", "Club"],
    ["", "assessment.action.mp3Source", assessmentEn["assessment.action.mp3Source"]],
  ])("%s %s", (language, key, text) => {
    expect(assessmentText(language, key)).toBe(text);
  });

  it.each(["assessment.status.unknown", "exportChecker.title", "", "toString", "__proto__", "constructor"])(
    "gives no text for %j, which neither table owns",
    (key) => {
      expect(assessmentText("ru", key)).toBe("");
      expect(assessmentText("en", key)).toBe("");
    },
  );

  it("treats inherited names as languages without a table", () => {
    expect(assessmentText("__proto__", "assessment.target.club")).toBe("Club");
    expect(assessmentText("toString", "assessment.target.club")).toBe("Club");
  });
});

describe("isAssessmentKey and assessmentActionKey", () => {
  it("know the English table's own keys only", () => {
    expect(isAssessmentKey("assessment.action.lowDynamics")).toBe(true);
    expect(isAssessmentKey("exportChecker.finding.codecRead")).toBe(false);
    expect(isAssessmentKey("constructor")).toBe(false);
    expect(isAssessmentKey("hasOwnProperty")).toBe(false);
  });

  it.each(FINDINGS_WITH_ACTIONS)("pairs the improvement %s with its action", (name) => {
    expect(assessmentActionKey(`assessment.improvement.${name}`)).toBe(`assessment.action.${name}`);
  });

  it.each([
    "assessment.positive.truePeakSafe",
    "assessment.status.improve",
    "assessment.action.mp3Source",
    "assessment.improvement.unknown",
    "__proto__",
  ])("has no action for %s", (key) => {
    expect(assessmentActionKey(key)).toBeNull();
  });
});
