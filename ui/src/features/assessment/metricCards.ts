import type { AudioAnalysisResult } from "../audio/audioTypes";
import { translate, type CatalogKey } from "../../i18n/translate";
import type { DeliveryTargetProfile } from "./deliveryTargets";
import { loudnessTargetText } from "./guidance";
import {
  CORRELATION_SCALE,
  LOUDNESS_RANGE_SCALE,
  LOUDNESS_SCALE,
  type MeasurementScale,
  scalePercent,
  TRUE_PEAK_SCALE,
} from "./measurementScales";

export type MetricCardId = "loudness" | "truePeak" | "dynamics" | "stereo";
export type MetricStatus = "ok" | "attention" | "unavailable";

export interface MetricCard {
  id: MetricCardId;
  label: string;
  help: string;
  current: string;
  target: string;
  status: MetricStatus;
}

export interface MetricRangeBar extends MetricCard {
  markerPercent: number | null;
  targetStartPercent: number;
  targetEndPercent: number;
}

type MetricAnalysis = Pick<AudioAnalysisResult, "integratedLufs" | "truePeakDbtp" | "loudnessRangeLu" | "stereoCorrelation">;

const STEREO_REFERENCE = 0.2;

/** "--" for a missing value, else two decimals and the suffix. */
export function formatMetricValue(value: number | null, suffix: string): string {
  return value === null ? "--" : `${value.toFixed(2)}${suffix}`;
}

function rangeStatus(value: number | null, meets: (value: number) => boolean): MetricStatus {
  if (value === null) {
    return "unavailable";
  }
  return meets(value) ? "ok" : "attention";
}

interface CardDefinition {
  id: MetricCardId;
  labelKey: CatalogKey;
  helpKey: CatalogKey;
  value: number | null;
  current: string;
  target: string;
  status: MetricStatus;
  scale: MeasurementScale;
  band: readonly [number, number];
}

function cardDefinitions(analysis: MetricAnalysis, profile: DeliveryTargetProfile): CardDefinition[] {
  const { integratedLufs, truePeakDbtp, loudnessRangeLu, stereoCorrelation } = analysis;
  const ceiling = profile.truePeakMaxDbtp;
  const reference = profile.minimumDynamicsReferenceLu;
  return [
    {
      id: "loudness",
      labelKey: "analyzer.integratedLufs",
      helpKey: "analyzer.help.lufs",
      value: integratedLufs,
      current: formatMetricValue(integratedLufs, " LUFS"),
      target: `${loudnessTargetText(profile)} LUFS`,
      status: rangeStatus(integratedLufs, (v) => v >= profile.loudnessMinLufs && v <= profile.loudnessMaxLufs),
      scale: LOUDNESS_SCALE,
      band: [profile.loudnessMinLufs, profile.loudnessMaxLufs],
    },
    {
      // Only the true peak against the ceiling; the sample peak plays no part here.
      id: "truePeak",
      labelKey: "analyzer.truePeak",
      helpKey: "analyzer.help.truePeak",
      value: truePeakDbtp,
      current: `${truePeakDbtp.toFixed(2)} dBTP`,
      target: `\u2264 ${ceiling.toFixed(1)} dBTP`,
      status: truePeakDbtp <= ceiling ? "ok" : "attention",
      scale: TRUE_PEAK_SCALE,
      band: [TRUE_PEAK_SCALE.min, ceiling],
    },
    {
      id: "dynamics",
      labelKey: "analyzer.loudnessRange",
      helpKey: "analyzer.help.lra",
      value: loudnessRangeLu,
      current: formatMetricValue(loudnessRangeLu, " LU"),
      target: `\u2265 ${reference.toFixed(1)} LU`,
      status: rangeStatus(loudnessRangeLu, (v) => v >= reference),
      scale: LOUDNESS_RANGE_SCALE,
      band: [reference, LOUDNESS_RANGE_SCALE.max],
    },
    {
      id: "stereo",
      labelKey: "analyzer.stereoCorrelation",
      helpKey: "analyzer.help.stereo",
      value: stereoCorrelation,
      current: formatMetricValue(stereoCorrelation, ""),
      target: "\u2265 0.20",
      status: rangeStatus(stereoCorrelation, (v) => v >= STEREO_REFERENCE),
      scale: CORRELATION_SCALE,
      band: [STEREO_REFERENCE, CORRELATION_SCALE.max],
    },
  ];
}

function toCard(definition: CardDefinition, language: string): MetricCard {
  return {
    id: definition.id,
    label: translate(language, definition.labelKey),
    help: translate(language, definition.helpKey),
    current: definition.current,
    target: definition.target,
    status: definition.status,
  };
}

/** The four headline measurements against the profile: loudness, true peak, dynamics, stereo. */
export function buildMetricCards(
  analysis: MetricAnalysis,
  profile: DeliveryTargetProfile,
  language: string,
): MetricCard[] {
  return cardDefinitions(analysis, profile).map((definition) => toCard(definition, language));
}

/** The same four cards placed on their fixed scales, with the profile's band. */
export function buildMetricRangeBars(
  analysis: MetricAnalysis,
  profile: DeliveryTargetProfile,
  language: string,
): MetricRangeBar[] {
  return cardDefinitions(analysis, profile).map((definition) => ({
    ...toCard(definition, language),
    markerPercent: scalePercent(definition.value, definition.scale.min, definition.scale.max),
    targetStartPercent: scalePercent(definition.band[0], definition.scale.min, definition.scale.max) ?? 0,
    targetEndPercent: scalePercent(definition.band[1], definition.scale.min, definition.scale.max) ?? 100,
  }));
}

export function metricStatusKey(status: MetricStatus): CatalogKey {
  return `analyzer.target.${status}`;
}
