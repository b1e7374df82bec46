import { invoke } from "../../platform/bridge";
import type { ExportNameDestination } from "../../records/exportName";

export const ExportNameClient = {
  checkDestination(sourcePath: string, fileName: string): Promise<ExportNameDestination> {
    return invoke("check_export_name_destination", { sourcePath, fileName });
  },
  /** Renames without ever replacing an existing file; answers the new path. */
  rename(sourcePath: string, fileName: string): Promise<string> {
    return invoke("rename_export_file", { sourcePath, fileName });
  },
};
