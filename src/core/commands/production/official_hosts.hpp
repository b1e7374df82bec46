#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"

// The hosts whose pages the official-link commands open. The table is the data file
// official_hosts.json beside this header, embedded at build time, so the interface's tests
// check their catalog addresses against the very same lists.
namespace quenbar::commands::production {

struct OfficialHost {
  std::string maker;
  std::string product;
  std::string host;  // exact, lower case, no scheme, port, user or trailing dot
};

inline auto json_record(json::Tag<OfficialHost>) {
  return json::record("OfficialHost", json::required("maker", &OfficialHost::maker),
                      json::required("product", &OfficialHost::product),
                      json::required("host", &OfficialHost::host));
}

struct OfficialHostTables {
  std::vector<OfficialHost> daw_manual_hosts;
  std::vector<OfficialHost> plugin_product_hosts;
};

inline auto json_record(json::Tag<OfficialHostTables>) {
  return json::record(
      "OfficialHostTables", json::required("dawManualHosts", &OfficialHostTables::daw_manual_hosts),
      json::required("pluginProductHosts", &OfficialHostTables::plugin_product_hosts));
}

// The data file's text as it was built in.
std::string_view official_hosts_json();

// Host names only, in the file's order: DAW manuals (4), plugin product pages (12).
const std::vector<std::string>& daw_manual_hosts();
const std::vector<std::string>& plugin_product_hosts();

}  // namespace quenbar::commands::production
