import { z } from "zod";
import { invoke } from "../../platform/bridge";
import { exportNameDestinationSchema, type ExportNameDestination } from "./exportNameTypes";

// These two commands are not in the page's command map yet: the answers are checked against their
// records here. Once the map types them, this becomes two plain typed calls.
const invokeUnmapped = invoke as unknown as (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

export const ExportNameClient = {
  async checkDestination(sourcePath: string, fileName: string): Promise<ExportNameDestination> {
    return exportNameDestinationSchema.parse(
      await invokeUnmapped("check_export_name_destination", { sourcePath, fileName }),
    );
  },
  /** Renames without ever replacing an existing file; answers the new path. */
  async rename(sourcePath: string, fileName: string): Promise<string> {
    return z.string().parse(await invokeUnmapped("rename_export_file", { sourcePath, fileName }));
  },
};
