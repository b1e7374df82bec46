// The settings record as the core stores and answers it; the type is derived from the schema.
import { z } from "zod";

export const appLanguageSchema = z.enum(["ru", "en"]);
export type AppLanguage = z.infer<typeof appLanguageSchema>;

export const appSectionIdSchema = z.enum([
  "home",
  "reference",
  "analyzer",
  "projects",
  "training",
  "bpm",
  "recent",
  "diagnostics",
  "settings",
]);
export type AppSectionId = z.infer<typeof appSectionIdSchema>;

export const interfaceDensitySchema = z.enum(["comfortable", "compact"]);
export type InterfaceDensity = z.infer<typeof interfaceDensitySchema>;

export const referencePlayerSettingsSchema = z.strictObject({
  trackAVolume: z.number(),
  referenceBVolume: z.number(),
  loudnessMatchEnabled: z.boolean(),
});
export type ReferencePlayerSettings = z.infer<typeof referencePlayerSettingsSchema>;

export const appSettingsSchema = z.strictObject({
  language: appLanguageSchema,
  activeSection: appSectionIdSchema,
  interfaceDensity: interfaceDensitySchema,
  reduceMotion: z.boolean(),
  showTechnicalDetailsByDefault: z.boolean(),
  onboardingVersion: z.int(),
  referencePlayer: referencePlayerSettingsSchema,
});
export type AppSettings = z.infer<typeof appSettingsSchema>;
