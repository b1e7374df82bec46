// The spectrum comparison the core answers; types derived from the schemas.
import { z } from "zod";

export const spectrumBandIdSchema = z.enum(["low", "lowMid", "mid", "highMid", "high"]);
export type SpectrumBandId = z.infer<typeof spectrumBandIdSchema>;

export const spectrumBinSchema = z.strictObject({
  frequencyHz: z.number(),
  relativeDb: z.number(),
});
export type SpectrumBin = z.infer<typeof spectrumBinSchema>;

export const spectrumBandSchema = z.strictObject({
  id: spectrumBandIdSchema,
  startHz: z.number(),
  endHz: z.number(),
  relativeDb: z.number().nullable(),
});
export type SpectrumBand = z.infer<typeof spectrumBandSchema>;

export const spectrumSnapshotSchema = z.strictObject({
  sampleRate: z.int(),
  analyzedSeconds: z.number(),
  levelDbfs: z.number(),
  bins: z.array(spectrumBinSchema),
  bands: z.array(spectrumBandSchema),
});
export type SpectrumSnapshot = z.infer<typeof spectrumSnapshotSchema>;

export const spectrumBandDifferenceSchema = z.strictObject({
  id: spectrumBandIdSchema,
  differenceDb: z.number().nullable(),
});
export type SpectrumBandDifference = z.infer<typeof spectrumBandDifferenceSchema>;

export const spectrumComparisonResultSchema = z.strictObject({
  a: spectrumSnapshotSchema,
  b: spectrumSnapshotSchema,
  aToBLevelMatchDb: z.number(),
  bandDifferences: z.array(spectrumBandDifferenceSchema),
});
export type SpectrumComparisonResult = z.infer<typeof spectrumComparisonResultSchema>;
