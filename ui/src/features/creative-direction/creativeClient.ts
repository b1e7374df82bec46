// The creative direction's call into the core: a music-service search for a reference track.
import { invoke } from "../../platform/bridge";
import type { CreativeReferencePlatform } from "../../records/creative";

/** Asks the core to open the service's search page for the query in the default browser. */
export async function openCreativeReferenceSearch(
  platform: CreativeReferencePlatform,
  searchQuery: string,
): Promise<void> {
  await invoke("open_creative_reference_search", { platform, searchQuery });
}
