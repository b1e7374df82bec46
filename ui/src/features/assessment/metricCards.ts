import type { AudioAnalysisResult } from "../../records/audio";
import { formatNumber, formatQuantity } from "../../i18n/format";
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


/** "--" for a missing value, else two decimals (in the language's digits) and the suffix. */
export function formatMetricValue(value: number | null, suffix: string, language = "en"): string {
  return value === null ? "--" : `${formatNumber(language, value, { decimals: 2, grouping: false })}${suffix}`;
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

function cardDefinitions(analysis: MetricAnalysis, profile: DeliveryTargetProfile, language: string): CardDefinition[] {
  const { integratedLufs, truePeakDbtp, loudnessRangeLu, stereoCorrelation } = analysis;
  const number = (value: number, decimals: number) => formatNumber(language, value, { decimals, grouping: false });
  const ceiling = profile.truePeakMaxDbtp;
  const reference = profile.minimumDynamicsReferenceLu;
  return [
    {
      id: "loudness",
      labelKey: "analyzer.integratedLufs",
      helpKey: "analyzer.help.lufs",
      value: integratedLufs,
      current: formatMetricValue(integratedLufs, " LUFS", language),
      target: `${loudnessTargetText(profile, language)} LUFS`,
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
      current: formatQuantity(language, truePeakDbtp, "dBTP", { decimals: 2 }),
      target: `\u2264 ${number(ceiling, 1)} dBTP`,
      status: truePeakDbtp <= ceiling ? "ok" : "attention",
      scale: TRUE_PEAK_SCALE,
      band: [TRUE_PEAK_SCALE.min, ceiling],
    },
    {
      id: "dynamics",
      labelKey: "analyzer.loudnessRange",
      helpKey: "analyzer.help.lra",
      value: loudnessRangeLu,
      current: formatMetricValue(loudnessRangeLu, " LU", language),
      target: `\u2265 ${number(reference, 1)} LU`,
      status: rangeStatus(loudnessRangeLu, (v) => v >= reference),
      scale: LOUDNESS_RANGE_SCALE,
      band: [reference, LOUDNESS_RANGE_SCALE.max],
    },
    {
      id: "stereo",
      labelKey: "analyzer.stereoCorrelation",
      helpKey: "analyzer.help.stereo",
      value: stereoCorrelation,
      current: formatMetricValue(stereoCorrelation, "", language),
      target: `\u2265 ${number(STEREO_REFERENCE, 2)}`,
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
  return cardDefinitions(analysis, profile, language).map((definition) => toCard(definition, language));
}

/** The same four cards placed on their fixed scales, with the profile's band. */
export function buildMetricRangeBars(
  analysis: MetricAnalysis,
  profile: DeliveryTargetProfile,
  language: string,
): MetricRangeBar[] {
  return cardDefinitions(analysis, profile, language).map((definition) => ({
    ...toCard(definition, language),
    markerPercent: scalePercent(definition.value, definition.scale.min, definition.scale.max),
    targetStartPercent: scalePercent(definition.band[0], definition.scale.min, definition.scale.max) ?? 0,
    targetEndPercent: scalePercent(definition.band[1], definition.scale.min, definition.scale.max) ?? 100,
  }));
}

export function metricStatusKey(status: MetricStatus): CatalogKey {
  return `analyzer.target.${status}`;
}
