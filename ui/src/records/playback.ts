// The A/B player's state as every playback command answers it; types derived from the schemas.
import { z } from "zod";

export const playbackSlotIdSchema = z.enum(["a", "b"]);
export type PlaybackSlotId = z.infer<typeof playbackSlotIdSchema>;

export const playbackStatusSchema = z.enum(["empty", "stopped", "playing", "paused"]);
export type PlaybackStatus = z.infer<typeof playbackStatusSchema>;

export const playbackSlotStatusSchema = z.enum([
  "empty",
  "ready",
  "unavailable",
  "corrupted",
  "unsupported",
]);
export type PlaybackSlotStatus = z.infer<typeof playbackSlotStatusSchema>;

export const playbackSlotStateSchema = z.strictObject({
  slot: playbackSlotIdSchema,
  status: playbackSlotStatusSchema,
  loadedPath: z.string().nullable(),
  positionSeconds: z.number(),
  durationSeconds: z.number(),
  volume: z.number(),
  effectiveGain: z.number(),
  integratedLufs: z.number().nullable(),
  rmsDbfs: z.number().nullable(),
  truePeakDbtp: z.number().nullable(),
  loudnessRangeLu: z.number().nullable(),
  stereoCorrelation: z.number().nullable(),
  loudnessMatchGainDb: z.number(),
  samplePeak: z.number().nullable(),
  sampleRate: z.int().nullable(),
  channels: z.int().nullable(),
  lastError: z.string().nullable(),
});
export type PlaybackSlotState = z.infer<typeof playbackSlotStateSchema>;

export const playbackStateSchema = z.strictObject({
  status: playbackStatusSchema,
  activeSlot: playbackSlotIdSchema,
  loudnessMatchEnabled: z.boolean(),
  loudnessMatchAvailable: z.boolean(),
  slots: z.strictObject({ a: playbackSlotStateSchema, b: playbackSlotStateSchema }),
  lastError: z.string().nullable(),
});
export type PlaybackState = z.infer<typeof playbackStateSchema>;
