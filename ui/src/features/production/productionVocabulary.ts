// The value sets of the planner's plugin help, in declaration order.

export const PLUGIN_CATEGORIES = [
  "eq",
  "compression",
  "de-esser",
  "pitch",
  "timing-alignment",
  "doubling",
  "saturation",
  "reverb-delay",
  "limiter",
] as const;
export type PluginCategory = (typeof PLUGIN_CATEGORIES)[number];

export const PLUGIN_FORMATS = ["au", "vst3", "aax", "standalone"] as const;
export type PluginFormat = (typeof PLUGIN_FORMATS)[number];

export function isOneOf<T extends string>(list: readonly T[], value: unknown): value is T {
  return typeof value === "string" && (list as readonly string[]).includes(value);
}
