import { describe, expect, it } from "vitest";
import { assessmentText } from "./assessmentCopy";
import { deliveryTargetGroups, deliveryTargets, getDeliveryTarget, isDeliveryTargetId } from "./deliveryTargets";

// id, formats, rates, rate policy, depths, depth policy, MP3 policy, loudness min, max, ceiling
const PROFILES = [
  ["streaming", "wav aiff flac", "44100 48000", "listed", "24 16", "listed", "reference-only", -16, -11, -1],
  ["spotify", "flac wav", "44100", "minimum", "16", "minimum", "unsupported", -15, -11, -1],
  ["appleMusic", "wav aiff", "44100 48000 88200 96000 176400 192000", "native", "24", "minimum", "unsupported", -16, -12, -1],
  ["yandexMusic", "wav aiff flac", "44100 48000", "listed", "24 16", "listed", "reference-only", -16, -11, -1],
  ["youtube", "wav flac", "48000", "listed", "24 16", "listed", "reference-only", -15, -11, -1],
  ["soundCloud", "wav flac aiff", "44100 48000", "listed", "24 16", "listed", "accepted-lossy", -14, -9, -0.8],
  ["shortVideo", "wav aiff", "48000 44100", "listed", "24 16", "listed", "reference-only", -16, -9, -1],
  ["club", "wav aiff", "44100 48000", "listed", "24 16", "listed", "reference-only", -10, -6, -0.3],
  ["cdMaster", "wav aiff", "44100", "listed", "16", "listed", "unsupported", -14, -8, -0.3],
  ["archiveMaster", "wav aiff flac", "44100 48000 88200 96000 176400 192000", "native", "24", "native", "unsupported", -24, -8, -1],
  ["distributor", "wav flac aiff", "44100 48000", "listed", "24 16", "listed", "unsupported", -16, -9, -1],
] as const;

describe("delivery targets", () => {
  it.each(PROFILES)(
    "%s holds its reference values",
    (id, formats, rates, ratePolicy, depths, depthPolicy, mp3Policy, min, max, ceiling) => {
      const profile = getDeliveryTarget(id);
      expect(profile).toMatchObject({
        id,
        labelKey: `assessment.target.${id}`,
        guidanceKey: `assessment.targetGuidance.${id}`,
        limitationsKey: `assessment.targetLimitations.${id}`,
        recommendedFormats: formats.split(" "),
        sampleRates: rates.split(" ").map(Number),
        sampleRatePolicy: ratePolicy,
        bitDepths: depths.split(" ").map(Number),
        bitDepthPolicy: depthPolicy,
        mp3Policy,
        loudnessMinLufs: min,
        loudnessMaxLufs: max,
        truePeakMaxDbtp: ceiling,
        minimumDynamicsReferenceLu: 2,
      });
      for (const key of [profile.labelKey, profile.guidanceKey, profile.limitationsKey]) {
        expect(assessmentText("en", key)).not.toBe("");
      }
      expect(profile.sources.length).toBeGreaterThan(0);
      for (const source of profile.sources) {
        expect(source.reviewedAt).toBe("2026-07-16");
        if (source.kind === "official") {
          expect(source.url).toMatch(/^https:\/\/[a-z.]+\/\S+$/);
        } else {
          expect(source.url).toBeNull();
        }
      }
    },
  );

  it("lists 6, 2, 2 and 1 profiles under the four groups, and all eleven in that order", () => {
    expect(deliveryTargetGroups.map((group) => [group.id, group.labelKey, group.profiles.map((p) => p.id)])).toEqual([
      [
        "streaming",
        "assessment.targetGroup.streaming",
        ["streaming", "spotify", "appleMusic", "yandexMusic", "youtube", "soundCloud"],
      ],
      ["special", "assessment.targetGroup.special", ["shortVideo", "club"]],
      ["master", "assessment.targetGroup.master", ["cdMaster", "archiveMaster"]],
      ["delivery", "assessment.targetGroup.delivery", ["distributor"]],
    ]);
    expect(deliveryTargets.map((profile) => profile.id)).toEqual(PROFILES.map(([id]) => id));
    expect(assessmentText("en", "assessment.targetGroup.special")).toBe("Special uses");
  });

  it.each([undefined, null, "", "Streaming", "unknown", "toString", "__proto__", "constructor", "hasOwnProperty"])(
    "falls back to the streaming profile for %j",
    (id) => {
      expect(getDeliveryTarget(id).id).toBe("streaming");
      expect(isDeliveryTargetId(id)).toBe(false);
    },
  );

  it("finds the club profile by its id", () => {
    const club = getDeliveryTarget("club");
    expect([club.loudnessMinLufs, club.loudnessMaxLufs, club.truePeakMaxDbtp]).toEqual([-10, -6, -0.3]);
    expect(isDeliveryTargetId("club")).toBe(true);
  });

  it("accepts MP3 files for SoundCloud only", () => {
    expect(deliveryTargets.filter((profile) => profile.mp3Policy === "accepted-lossy").map((p) => p.id)).toEqual([
      "soundCloud",
    ]);
  });
});
