// The core's answer to a path check: whether the paths stored records name still exist.
import { z } from "zod";

/** One answer of a path check: whether a stored path still names a regular file. */
export const pathAvailabilitySchema = z.strictObject({
  path: z.string(),
  available: z.boolean(),
});
export type PathAvailability = z.infer<typeof pathAvailabilitySchema>;
