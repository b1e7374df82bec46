// The core's path checks: whether the paths stored records name still exist.
import type { PathAvailability } from "../records/pathAvailability";
import { invoke } from "./bridge";

/** The most paths one project or library check takes. */
export const PATH_CHECK_SLICE = 250;

/** Slices of `PATH_CHECK_SLICE`, one after another; any failing slice fails the whole check. */
export async function checkPathsInSlices(
  command: "check_project_paths" | "check_reference_paths",
  paths: readonly string[],
): Promise<PathAvailability[]> {
  const answers: PathAvailability[] = [];
  for (let start = 0; start < paths.length; start += PATH_CHECK_SLICE) {
    const slice = paths.slice(start, start + PATH_CHECK_SLICE);
    answers.push(...(await invoke(command, { paths: slice })));
  }
  return answers;
}
