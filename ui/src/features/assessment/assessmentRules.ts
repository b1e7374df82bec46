import type { AssessmentRule, RuleInput, RuleOutcome } from "./assessmentTypes";
import type { RuleResult } from "../../records/history";
import type { DeliveryTargetProfile } from "./deliveryTargets";

// Rule order is part of the verdict: it orders the stored results, the findings and the
// primary recommendation, and the score is summed in it.

const CLIPPING_SAMPLE_PEAK_DBFS = -0.05;
const STEREO_STABLE_CORRELATION = 0.2;
const RELEASE_SAMPLE_RATE = 44100;

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), high);
}

function loudnessExpected(target: DeliveryTargetProfile): string {
  return `${target.loudnessMinLufs}..${target.loudnessMaxLufs} LUFS`;
}

function ceilingExpected(target: DeliveryTargetProfile): string {
  return `<= ${target.truePeakMaxDbtp} dBTP`;
}

function dynamicsExpected(target: DeliveryTargetProfile): string {
  return `>= ${target.minimumDynamicsReferenceLu} LU`;
}

const STEREO_EXPECTED = ">= 0.20";

function belowClippingSamplePeak({ analysis }: RuleInput): boolean {
  return analysis.samplePeakDbfs < CLIPPING_SAMPLE_PEAK_DBFS;
}

export const assessmentRules: readonly AssessmentRule[] = [
  {
    id: "loudness-unavailable",
    metric: "integratedLufs",
    rationale: "A release-oriented score needs an integrated loudness measurement.",
    evaluate: ({ analysis, target }) =>
      analysis.integratedLufs === null
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.loudnessUnavailable",
            scoreImpact: -1,
            actualValue: null,
            expected: loudnessExpected(target),
          }
        : null,
  },
  {
    id: "loudness-too-quiet",
    metric: "integratedLufs",
    rationale: "Integrated loudness below the selected internal range is surfaced as a comparison prompt.",
    evaluate: ({ analysis: { integratedLufs: lufs }, target }) =>
      lufs !== null && lufs < target.loudnessMinLufs
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.loudnessTooQuiet",
            scoreImpact: -clamp((target.loudnessMinLufs - lufs) / 2, 0.5, 2.5),
            actualValue: lufs,
            expected: loudnessExpected(target),
          }
        : null,
  },
  {
    id: "loudness-too-loud",
    metric: "integratedLufs",
    rationale: "Integrated loudness above the selected internal range can trigger normalization or reduce headroom.",
    evaluate: ({ analysis: { integratedLufs: lufs }, target }) =>
      lufs !== null && lufs > target.loudnessMaxLufs
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.loudnessTooLoud",
            scoreImpact: -clamp((lufs - target.loudnessMaxLufs) / 2, 0.5, 2.5),
            actualValue: lufs,
            expected: loudnessExpected(target),
          }
        : null,
  },
  {
    id: "loudness-in-range",
    metric: "integratedLufs",
    rationale: "The measurement is inside the selected internal loudness reference range.",
    evaluate: ({ analysis: { integratedLufs: lufs }, target }) =>
      lufs !== null && lufs >= target.loudnessMinLufs && lufs <= target.loudnessMaxLufs
        ? {
            severity: "positive",
            messageKey: "assessment.positive.loudnessInRange",
            scoreImpact: 0,
            actualValue: lufs,
            expected: loudnessExpected(target),
          }
        : null,
  },
  {
    id: "clipping-risk",
    metric: "peaks",
    rationale: "A near-zero sample peak or non-negative true peak indicates a measurable clipping risk.",
    evaluate: (input) =>
      !belowClippingSamplePeak(input) || input.analysis.truePeakDbtp >= 0
        ? {
            severity: "critical",
            messageKey: "assessment.improvement.clippingRisk",
            scoreImpact: -3,
            actualValue: input.analysis.truePeakDbtp,
            expected: "sample peak < -0.05 dBFS and true peak < 0 dBTP",
          }
        : null,
  },
  {
    id: "true-peak-risk",
    metric: "peaks",
    rationale: "True Peak above the selected ceiling can reduce encoding headroom.",
    evaluate: (input) => {
      const truePeak = input.analysis.truePeakDbtp;
      const ceiling = input.target.truePeakMaxDbtp;
      return belowClippingSamplePeak(input) && truePeak < 0 && truePeak > ceiling
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.truePeakRisk",
            scoreImpact: -clamp(1 + (truePeak - ceiling), 1, 2.5),
            actualValue: truePeak,
            expected: ceilingExpected(input.target),
          }
        : null;
    },
  },
  {
    id: "true-peak-safe",
    metric: "peaks",
    rationale: "True Peak is at or below the selected internal ceiling.",
    evaluate: (input) =>
      belowClippingSamplePeak(input) && input.analysis.truePeakDbtp <= input.target.truePeakMaxDbtp
        ? {
            severity: "positive",
            messageKey: "assessment.positive.truePeakSafe",
            scoreImpact: 0,
            actualValue: input.analysis.truePeakDbtp,
            expected: ceilingExpected(input.target),
          }
        : null,
  },
  {
    id: "stereo-phase-critical",
    metric: "stereoCorrelation",
    rationale: "Negative correlation is a strong measurable prompt to verify mono compatibility.",
    evaluate: ({ analysis: { stereoCorrelation: correlation } }) =>
      correlation !== null && correlation < 0
        ? {
            severity: "critical",
            messageKey: "assessment.improvement.stereoPhaseRisk",
            scoreImpact: -2.5,
            actualValue: correlation,
            expected: STEREO_EXPECTED,
          }
        : null,
  },
  {
    id: "stereo-phase-warning",
    metric: "stereoCorrelation",
    rationale: "Low positive correlation is an internal warning threshold, not a quality judgement.",
    evaluate: ({ analysis: { stereoCorrelation: correlation } }) =>
      correlation !== null && correlation >= 0 && correlation < STEREO_STABLE_CORRELATION
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.stereoPhaseRisk",
            scoreImpact: -1.5,
            actualValue: correlation,
            expected: STEREO_EXPECTED,
          }
        : null,
  },
  {
    id: "stereo-stable",
    metric: "stereoCorrelation",
    rationale: "Correlation at or above the internal threshold shows no obvious measured phase conflict.",
    evaluate: ({ analysis: { stereoCorrelation: correlation } }) =>
      correlation !== null && correlation >= STEREO_STABLE_CORRELATION
        ? {
            severity: "positive",
            messageKey: "assessment.positive.stereoStable",
            scoreImpact: 0,
            actualValue: correlation,
            expected: STEREO_EXPECTED,
          }
        : null,
  },
  {
    id: "low-dynamics",
    metric: "loudnessRange",
    rationale: "The low-LRA threshold is a broad technical prompt and must be confirmed by listening.",
    evaluate: ({ analysis: { loudnessRangeLu: range }, target }) =>
      range !== null && range < target.minimumDynamicsReferenceLu
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.lowDynamics",
            scoreImpact: -1,
            actualValue: range,
            expected: dynamicsExpected(target),
          }
        : null,
  },
  {
    id: "dynamic-range-healthy",
    metric: "loudnessRange",
    rationale: "LRA is at or above the broad internal warning threshold.",
    evaluate: ({ analysis: { loudnessRangeLu: range }, target }) =>
      range !== null && range >= target.minimumDynamicsReferenceLu
        ? {
            severity: "positive",
            messageKey: "assessment.positive.dynamicRangeHealthy",
            scoreImpact: 0,
            actualValue: range,
            expected: dynamicsExpected(target),
          }
        : null,
  },
  {
    id: "mp3-source",
    metric: "format",
    rationale: "Lossy source material is less suitable for a final master verification pass.",
    evaluate: ({ audioInfo }) =>
      audioInfo !== null && audioInfo.format === "mp3"
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.mp3Source",
            scoreImpact: -0.4,
            actualValue: "mp3",
            expected: "lossless source",
          }
        : null,
  },
  {
    id: "lossless-source",
    metric: "format",
    rationale: "All currently supported non-MP3 formats are lossless containers.",
    evaluate: ({ audioInfo }) =>
      audioInfo !== null && audioInfo.format !== "mp3"
        ? {
            severity: "positive",
            messageKey: "assessment.positive.losslessSource",
            scoreImpact: 0,
            actualValue: audioInfo.format,
            expected: "wav, aiff or flac",
          }
        : null,
  },
  {
    id: "sample-rate-low",
    metric: "sampleRate",
    rationale: "Sample rates below 44.1 kHz are outside the current release-oriented baseline.",
    evaluate: ({ audioInfo }) =>
      audioInfo !== null && audioInfo.sampleRate !== null && audioInfo.sampleRate < RELEASE_SAMPLE_RATE
        ? {
            severity: "warning",
            messageKey: "assessment.improvement.sampleRateLow",
            scoreImpact: -0.8,
            actualValue: audioInfo.sampleRate,
            expected: `>= ${RELEASE_SAMPLE_RATE} Hz`,
          }
        : null,
  },
];

function toResult(rule: AssessmentRule, outcome: RuleOutcome): RuleResult {
  return {
    id: rule.id,
    metric: rule.metric,
    rationale: rule.rationale,
    severity: outcome.severity,
    messageKey: outcome.messageKey,
    scoreImpact: outcome.scoreImpact,
    actualValue: outcome.actualValue,
    expected: outcome.expected,
  };
}

/** The results of the rules that fire, in rule order. */
export function evaluateAssessmentRules(input: RuleInput): RuleResult[] {
  const results: RuleResult[] = [];
  for (const rule of assessmentRules) {
    const outcome = rule.evaluate(input);
    if (outcome) {
      results.push(toResult(rule, outcome));
    }
  }
  return results;
}
