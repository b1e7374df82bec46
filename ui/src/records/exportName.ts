// The core's answer to an export-name check: where the new name would put the source file.
import { z } from "zod";

export const exportNameDestinationSchema = z.strictObject({
  sourcePath: z.string(),
  destinationPath: z.string(),
  conflict: z.boolean(),
  samePath: z.boolean(),
});
export type ExportNameDestination = z.infer<typeof exportNameDestinationSchema>;
