import { describe, expect, it } from "vitest";
import { deriveStyleCues } from "./styleCues";
import {
  answersToProfile,
  canContinue,
  changeDawMode,
  changeIntent,
  changePrimaryDaw,
  defaultSecondaryAreas,
  defaultSecondaryDaw,
  profileToAnswers,
  usableProfile,
  type ProductionWizardAnswers,
} from "./wizardModel";
import { vocalProfile } from "./productionFixtures";
import { musicalInsightContextFromProject } from "./musicalInsightContext";

const complete: ProductionWizardAnswers = {
  projectIntent: "full-vocal-track",
  productionStage: "idea",
  primaryDawId: "fl-studio",
  secondaryDawId: "ableton-live",
  secondaryAreas: ["mixing", "mastering", "export"],
  pluginBudget: "free-allowed",
  experienceLevel: "independent",
  materialReadiness: "not-yet",
};

describe("wizard answers", () => {
  it.each([
    ["recording-mix", ["mixing", "mastering", "export"]],
    ["beat", ["mixing", "mastering", "export"]],
    ["full-vocal-track", ["vocal-recording", "vocal-editing", "mixing", "mastering", "export"]],
  ] as const)("gives the second DAW of a %s the later areas", (intent, areas) => {
    expect(defaultSecondaryAreas(intent)).toEqual(areas);
  });

  it("builds the profile in the record's key order and reads it back", () => {
    const profile = answersToProfile(complete);
    expect(profile).toEqual(vocalProfile());
    expect(Object.keys(profile)).toEqual(Object.keys(vocalProfile()));
    expect(profileToAnswers(JSON.stringify(profile))).toEqual(complete);
    expect(usableProfile("{not json")).toBeNull();
    expect(() => profileToAnswers({ ...profile, profileVersion: 2 })).toThrow("Production profile is invalid.");
    expect(() => answersToProfile({ ...complete, projectIntent: "beat", secondaryAreas: ["mixing"], materialReadiness: "vocal-recordings" })).toThrow(
      "Material readiness does not apply to this project intent.",
    );
  });

  it("resets material and second-DAW areas when the intent changes", () => {
    const switched = changeIntent({ ...complete, materialReadiness: "vocal-recordings" }, "beat", 2);
    expect(switched.materialReadiness).toBe("not-yet");
    expect(switched.secondaryAreas).toEqual(["mixing", "mastering", "export"]);
    expect(changeIntent({ secondaryAreas: [] }, "beat", 1)).toEqual({ projectIntent: "beat", secondaryAreas: [], materialReadiness: undefined });
    expect(changeIntent({ ...complete, materialReadiness: "stems" }, "beat", 2).materialReadiness).toBe("stems");
  });

  it("keeps the two DAWs apart", () => {
    expect(defaultSecondaryDaw("fl-studio")).toBe("logic-pro");
    expect(defaultSecondaryDaw("other")).toBe("fl-studio");
    expect(changePrimaryDaw(complete, "ableton-live", 2).secondaryDawId).toBe("fl-studio");
    expect(changePrimaryDaw(complete, "logic-pro", 2).secondaryDawId).toBe("ableton-live");
    expect(changeDawMode({ secondaryAreas: [] }, 2)).toEqual({ primaryDawId: "fl-studio", secondaryDawId: "logic-pro", secondaryAreas: [] });
    expect(changeDawMode(complete, 1)).toMatchObject({ secondaryDawId: undefined, secondaryAreas: [] });
  });

  it("allows the split only while both DAWs own an area", () => {
    expect(canContinue("split", complete, 2)).toBe(true);
    expect(canContinue("split", { ...complete, secondaryAreas: [] }, 2)).toBe(false);
    const all = ["beat-production", "arrangement", "vocal-recording", "vocal-editing", "mixing", "mastering", "export"] as const;
    expect(canContinue("split", { ...complete, secondaryAreas: [...all] }, 2)).toBe(false);
    expect(canContinue("daw", { ...complete, secondaryDawId: "fl-studio" }, 2)).toBe(false);
    expect(canContinue("context", { ...complete, pluginBudget: undefined }, 1)).toBe(false);
  });
});

describe("style cues", () => {
  const energy = (dynamicRangeDb: number) => ({ segments: [], dynamicRangeDb, peakSegmentIndex: 0 });
  const attacks = (eventsPerSecond: number) => ({ segments: [], eventsPerSecond, totalEvents: 0 });

  it.each([
    [8, 3, ["section-contrast", "dense-motion"]],
    [7.94, 2.99, ["steady-energy", "balanced-pulse"]],
    [null, 1.1, ["sparse-accents"]],
    [null, null, []],
  ])("derives cues from a %s dB span and %s attacks per second", (span, rate, ids) => {
    const cues = deriveStyleCues(
      { energyProfile: span === null ? null : energy(span), transientProfile: rate === null ? null : attacks(rate) },
      "en",
    );
    expect(cues.map((derived) => derived.cue.id)).toEqual(ids);
  });

  it("gives the reasons with one fraction digit in each language", () => {
    const analysis = { energyProfile: energy(12.345), transientProfile: attacks(2.25) };
    expect(deriveStyleCues(analysis, "en").map((derived) => derived.reason)).toEqual(["Energy span: 12.3 dB", "Detected attacks: 2.3/s"]);
    expect(deriveStyleCues(analysis, "ru").map((derived) => derived.reason)).toEqual(["Перепад энергии: 12,3 dB", "Обнаружено атак: 2,3/с"]);
  });
});

describe("musical insight context", () => {
  const version = (id: string, musicalAnalysis: unknown) => ({
    historyEntry: { id, fileName: `${id}.wav`, analysis: { musicalAnalysis } },
  });
  const project = (finalAnalysisId: string | null, versions: unknown[]) =>
    ({ releaseReadiness: { finalAnalysisId }, versions }) as unknown as Parameters<typeof musicalInsightContextFromProject>[0];
  const analysis = { energyProfile: null, transientProfile: null };

  it("takes the final version's musical analysis, and nothing without one", () => {
    expect(musicalInsightContextFromProject(project("b", [version("a", analysis), version("b", analysis)]))).toEqual({
      sourceHistoryEntryId: "b",
      sourceFileName: "b.wav",
      musicalAnalysis: analysis,
    });
    expect(musicalInsightContextFromProject(project(null, [version("a", analysis)]))).toBeNull();
    expect(musicalInsightContextFromProject(project("gone", [version("a", analysis)]))).toBeNull();
    expect(musicalInsightContextFromProject(project("a", [version("a", null)]))).toBeNull();
  });
});
