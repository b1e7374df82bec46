// The recent-files list and the current session as the core answers them.
import { z } from "zod";

export const recentFileSchema = z.strictObject({
  path: z.string(),
  addedAtMs: z.int(),
});
export type RecentFile = z.infer<typeof recentFileSchema>;

export const recentFilesSchema = z.array(recentFileSchema);

export const currentSessionSchema = z.strictObject({
  activePath: z.string().nullable(),
});
export type CurrentSession = z.infer<typeof currentSessionSchema>;
