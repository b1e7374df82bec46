// The parts of a report's entry as an imported file must hold them: each built on the stored
// record's own schema (its members, types and value lists) and narrowed by the limits the core's
// import check keeps. Objects are loose: members a file adds pass here and the core decides.
import { z } from "zod";
import {
  audioAnalysisResultSchema,
  audioFileInfoSchema,
  audioIssueMarkerSchema,
  audioOverviewPointSchema,
  bpmEstimateSchema,
  energyProfileSchema,
  energyProfileSegmentSchema,
  keyCandidateSchema,
  keyEstimateSchema,
  loopInspectionResultSchema,
  musicalAnalysisResultSchema,
  transientProfileSchema,
  transientProfileSegmentSchema,
} from "../../records/audio";
import {
  analysisHistoryEntrySchema,
  historyExportCheckSchema,
  historyExportFindingSchema,
  ruleResultSchema,
} from "../../records/history";
import { hasTranslation } from "../../i18n/translate";
import { isAssessmentKey } from "../assessment/assessmentCopy";
import { isDeliveryTargetId } from "../assessment/deliveryTargets";

/** How far a span may run past the analysed audio (rounding of the core's frame times). */
const SPAN_SLACK = 0.01;

const nonBlank = (text: z.ZodString) => text.refine((value) => value.trim() !== "");
const unit = (number: z.ZodNumber) => number.min(0).max(1);
/** Any object: the first step of a part whose members are checked in a later step. */
export const anyObject = z.looseObject({});
/** Any list of at most `max` items. */
export const listOf = (max: number) => z.array(z.unknown()).max(max);

const entry = analysisHistoryEntrySchema.shape;
export const entryMetadataSchema = z.looseObject({
  id: nonBlank(entry.id.max(512)),
  fileName: nonBlank(entry.fileName.max(1024)),
  format: audioFileInfoSchema.shape.format,
  targetId: entry.targetId.refine(isDeliveryTargetId),
  status: entry.status,
  score: entry.score.min(0).max(10),
  createdAtMs: entry.createdAtMs.min(0),
  appVersion: nonBlank(entry.appVersion.max(128)),
  scoringVersion: nonBlank(entry.scoringVersion.max(128)),
});

/** A stored path while the report includes it; null while it withholds it. */
export const reportPathSchema = (localPathIncluded: boolean) =>
  localPathIncluded ? nonBlank(entry.path.max(32768)) : z.null();

const analysis = audioAnalysisResultSchema.shape;
export const analysisValuesSchema = z.looseObject({
  sampleRate: analysis.sampleRate.min(1),
  channels: analysis.channels.min(1),
  sampleFrames: analysis.sampleFrames.min(0),
  durationSeconds: analysis.durationSeconds.min(0),
  samplePeak: analysis.samplePeak,
  samplePeakDbfs: analysis.samplePeakDbfs,
  rms: analysis.rms,
  rmsDbfs: analysis.rmsDbfs,
  integratedLufs: analysis.integratedLufs,
  truePeak: analysis.truePeak,
  truePeakDbtp: analysis.truePeakDbtp,
  truePeakOversamplingFactor: analysis.truePeakOversamplingFactor.min(1),
  loudnessRangeLu: analysis.loudnessRangeLu,
  stereoCorrelation: analysis.stereoCorrelation,
});

interface Span {
  startSeconds: number;
  endSeconds: number;
}

/** A span that starts at or after 0 and ends at or after its start, within the audio. */
const timedSpan = <S extends { startSeconds: z.ZodNumber; endSeconds: z.ZodNumber }>(shape: S, duration: number) =>
  z
    .looseObject({ ...shape, startSeconds: shape.startSeconds.min(0) })
    .refine((value) => {
      const span = value as Span;
      return span.endSeconds >= span.startSeconds && span.endSeconds <= duration + SPAN_SLACK;
    });

export const overviewPointsSchema = (duration: number) => z.array(timedSpan(audioOverviewPointSchema.shape, duration));
export const issueMarkersSchema = (duration: number) => z.array(timedSpan(audioIssueMarkerSchema.shape, duration));

const musical = musicalAnalysisResultSchema.shape;
export const musicalAnalysisSchema = (duration: number) =>
  z.looseObject({
    analyzedSeconds: musical.analyzedSeconds.min(0).max(Math.min(duration, 180) + SPAN_SLACK),
    loopInspector: anyObject,
  });

const bpm = bpmEstimateSchema.shape;
const tempo = bpm.value.min(40).max(240);
export const bpmSchema = z
  .looseObject({ value: tempo, confidence: unit(bpm.confidence), alternatives: z.array(tempo).max(2) })
  .nullable();

const key = keyEstimateSchema.shape;
export const keySchema = z
  .looseObject({
    tonic: key.tonic,
    mode: key.mode,
    confidence: unit(key.confidence),
    alternative: z.looseObject(keyCandidateSchema.shape).nullable(),
  })
  .nullable();

const loop = loopInspectionResultSchema.shape;
export const loopInspectionSchema = z.looseObject({
  status: loop.status,
  nearestBeats: loop.nearestBeats.unwrap().int().min(0).max(1000).nullable(),
  nearestBars: loop.nearestBars.unwrap().int().min(0).max(250).nullable(),
  timingDriftMs: loop.timingDriftMs.unwrap().min(0).nullable(),
  timingToleranceMs: loop.timingToleranceMs.unwrap().min(0).nullable(),
  boundaryDiscontinuity: loop.boundaryDiscontinuity.min(0),
  boundaryThreshold: loop.boundaryThreshold.positive(),
  boundaryRisk: loop.boundaryRisk,
});

/** A profile's segments: 1 to 12 of them, the peak index naming one. */
const segmentList = z.array(z.unknown()).min(1).max(12);

const energy = energyProfileSchema.shape;
export const energyProfileValuesSchema = z
  .looseObject({
    segments: segmentList,
    dynamicRangeDb: energy.dynamicRangeDb.min(0).max(120),
    peakSegmentIndex: energy.peakSegmentIndex.min(0),
  })
  .refine((profile) => profile.peakSegmentIndex < profile.segments.length);

const eventCount = (count: z.ZodNumber) => count.min(0).max(20000);

const transients = transientProfileSchema.shape;
export const transientProfileValuesSchema = z.looseObject({
  segments: segmentList,
  eventsPerSecond: transients.eventsPerSecond.min(0).max(100),
  totalEvents: eventCount(transients.totalEvents),
});

/** A profile segment within the analysed stretch. */
const profileSegment = <S extends { startSeconds: z.ZodNumber; endSeconds: z.ZodNumber }>(
  shape: S,
  analysed: number,
) =>
  z
    .looseObject({
      ...shape,
      startSeconds: shape.startSeconds.min(0).max(analysed),
      endSeconds: shape.endSeconds.min(0).max(analysed + SPAN_SLACK),
    })
    .refine((value) => (value as Span).endSeconds >= (value as Span).startSeconds);

const energySegment = energyProfileSegmentSchema.shape;
export const energySegmentsSchema = (analysed: number) =>
  z.array(
    profileSegment(
      {
        ...energySegment,
        rmsDbfs: energySegment.rmsDbfs.min(-120).max(0),
        relativeEnergy: unit(energySegment.relativeEnergy),
      },
      analysed,
    ),
  );

const transientSegment = transientProfileSegmentSchema.shape;
export const transientSegmentsSchema = (analysed: number) =>
  z.array(
    profileSegment(
      { ...transientSegment, eventCount: eventCount(transientSegment.eventCount), relativeDensity: unit(transientSegment.relativeDensity) },
      analysed,
    ),
  );

const file = audioFileInfoSchema.shape;
export const fileInfoValuesSchema = z.looseObject({
  fileName: nonBlank(file.fileName.max(1024)),
  extension: nonBlank(file.extension.max(32)),
  format: file.format,
  formatLabel: nonBlank(file.formatLabel.max(128)),
  codec: file.codec.max(256),
  fileSizeBytes: file.fileSizeBytes.min(0),
  durationSeconds: file.durationSeconds.unwrap().min(0).nullable(),
  sampleRate: file.sampleRate.unwrap().min(1).nullable(),
  channels: file.channels.unwrap().min(1).nullable(),
  bitDepth: file.bitDepth.unwrap().min(1).nullable(),
  sampleFrames: file.sampleFrames.unwrap().min(0).nullable(),
});

const assessmentKey = z.string().refine(isAssessmentKey);

const rule = ruleResultSchema.shape;
export const rulesSchema = z.array(
  z.looseObject({
    id: nonBlank(rule.id.max(512)),
    metric: rule.metric,
    severity: rule.severity,
    messageKey: rule.messageKey.refine(isAssessmentKey),
    scoreImpact: rule.scoreImpact,
    // The record keeps any JSON value; a report carries only what the rules measure.
    actualValue: z.union([z.null(), z.number(), z.string().max(4096)]),
    expected: rule.expected.max(4096),
    rationale: rule.rationale.max(8192),
  }),
);

export const recommendationKeySchema = assessmentKey.nullable();

const exportCheck = historyExportCheckSchema.shape;
export const exportCheckValuesSchema = z.looseObject({
  status: exportCheck.status,
  passedCount: exportCheck.passedCount.min(0),
  warningCount: exportCheck.warningCount.min(0),
  findings: listOf(100),
});

const finding = historyExportFindingSchema.shape;
export const findingsSchema = z.array(
  z.looseObject({
    id: nonBlank(finding.id.max(512)),
    category: finding.category,
    severity: finding.severity,
    messageKey: finding.messageKey.refine(hasTranslation),
    replacements: z.record(finding.replacements.keyType.max(256), finding.replacements.valueType.max(4096)),
  }),
);
