// Every address the planner can open must pass the core's check: HTTPS, a path, and a host on the
// core's own allow-list for that command (the list is read from the core's host table).
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { DAW_IMPORT_GUIDES, DawStepGuideCatalog } from "./dawGuides";
import { PluginCatalog } from "./pluginCatalog";

interface HostTable {
  dawManualHosts: { host: string }[];
  pluginProductHosts: { host: string }[];
}

const hostTable = JSON.parse(
  readFileSync(path.resolve(__dirname, "../../../../src/core/commands/production/official_hosts.json"), "utf8"),
) as HostTable;

function hostOf(address: string): string {
  const match = /^https:\/\/([^/]*)\/(\S+)$/.exec(address);
  if (!match) throw new Error(`not an HTTPS address with a path: ${address}`);
  const host = match[1]!;
  expect(host).not.toMatch(/[@:]/);
  return host;
}

describe("official addresses", () => {
  it("keeps every DAW manual address on the manual allow-list", () => {
    const allowed = new Set(hostTable.dawManualHosts.map((entry) => entry.host));
    const addresses = [...DawStepGuideCatalog.entries, ...DAW_IMPORT_GUIDES].map((guide) => guide.officialSourceUrl);
    for (const address of new Set(addresses)) {
      expect(allowed, address).toContain(hostOf(address));
    }
  });

  it("keeps every plugin page on the product allow-list", () => {
    const allowed = new Set(hostTable.pluginProductHosts.map((entry) => entry.host));
    for (const entry of PluginCatalog.entries) {
      expect(allowed, entry.id).toContain(hostOf(entry.officialProductUrl));
    }
  });
});
