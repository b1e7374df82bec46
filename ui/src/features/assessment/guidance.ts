import type { AudioAnalysisResult } from "../../records/audio";
import { formatNumber } from "../../i18n/format";
import { translate } from "../../i18n/translate";
import { assessmentActionKey, assessmentText } from "./assessmentCopy";
import type { DeliveryTargetProfile } from "./deliveryTargets";

type GuidanceAnalysis = Pick<
  AudioAnalysisResult,
  "integratedLufs" | "truePeakDbtp" | "loudnessRangeLu" | "stereoCorrelation"
>;

type GuidanceProfile = Pick<
  DeliveryTargetProfile,
  "loudnessMinLufs" | "loudnessMaxLufs" | "truePeakMaxDbtp" | "minimumDynamicsReferenceLu"
>;

/** "-16…-11": the profile's loudness range with the ellipsis character. */
export function loudnessTargetText(
  profile: Pick<GuidanceProfile, "loudnessMinLufs" | "loudnessMaxLufs">,
  language = "en",
): string {
  const bound = (value: number) => formatNumber(language, value, { maxDecimals: 1, grouping: false });
  return `${bound(profile.loudnessMinLufs)}\u2026${bound(profile.loudnessMaxLufs)}`;
}

const MIN_AMOUNT = 0.1;

/** One concrete sentence for an improvement key, or null when the key has none. */
export function buildGuidanceText(
  improvementKey: string,
  analysis: GuidanceAnalysis,
  profile: GuidanceProfile,
  language: string,
): string | null {
  const fixed = (value: number, decimals: number) => formatNumber(language, value, { decimals, grouping: false });
  const lufs = analysis.integratedLufs;
  // The current value is written as the metric cards beside it write it (two decimals), so one
  // screen never shows the same reading as 0,9 and 0,85.
  switch (improvementKey) {
    case "assessment.improvement.loudnessTooQuiet":
      return lufs === null
        ? null
        : translate(language, "analyzer.guidance.raiseLoudness", {
            amount: fixed(Math.max(MIN_AMOUNT, profile.loudnessMinLufs - lufs), 1),
            current: fixed(lufs, 2),
            target: loudnessTargetText(profile, language),
          });
    case "assessment.improvement.loudnessTooLoud":
      return lufs === null
        ? null
        : translate(language, "analyzer.guidance.lowerLoudness", {
            amount: fixed(Math.max(MIN_AMOUNT, lufs - profile.loudnessMaxLufs), 1),
            current: fixed(lufs, 2),
            target: loudnessTargetText(profile, language),
          });
    case "assessment.improvement.truePeakRisk":
    case "assessment.improvement.clippingRisk":
      return translate(language, "analyzer.guidance.lowerPeak", {
        amount: fixed(Math.max(MIN_AMOUNT, analysis.truePeakDbtp - profile.truePeakMaxDbtp), 1),
        current: fixed(analysis.truePeakDbtp, 2),
        target: fixed(profile.truePeakMaxDbtp, 1),
      });
    case "assessment.improvement.lowDynamics":
      return analysis.loudnessRangeLu === null
        ? null
        : translate(language, "analyzer.guidance.dynamics", {
            current: fixed(analysis.loudnessRangeLu, 2),
            target: fixed(profile.minimumDynamicsReferenceLu, 1),
          });
    case "assessment.improvement.stereoPhaseRisk":
      return analysis.stereoCorrelation === null
        ? null
        : translate(language, "analyzer.guidance.stereo", {
            current: fixed(analysis.stereoCorrelation, 2),
            target: fixed(0.2, 2),
          });
    default:
      return null;
  }
}

export interface ImprovementCopy {
  text: string;
  action: string | null;
  guidance: string | null;
}

/** What a finding says: its text, its action when it has one, and the concrete guidance. */
export function buildImprovementCopy(
  improvementKey: string,
  analysis: GuidanceAnalysis,
  profile: GuidanceProfile,
  language: string,
): ImprovementCopy {
  const actionKey = assessmentActionKey(improvementKey);
  return {
    text: assessmentText(language, improvementKey),
    action: actionKey === null ? null : assessmentText(language, actionKey),
    guidance: buildGuidanceText(improvementKey, analysis, profile, language),
  };
}

/** The copy as one text: the parts that exist, joined with single spaces. */
export function joinImprovementCopy(copy: ImprovementCopy): string {
  return [copy.text, copy.action, copy.guidance].filter((part): part is string => !!part).join(" ");
}
