/*
 * Parses the built-in host table once, on first use, and derives from it two lists of bare host
 * names that live until the program ends.
 */
#include "core/commands/production/official_hosts.hpp"

#include "core/json/reader.hpp"

namespace quenbar::commands::production {
namespace {

std::vector<std::string> host_names(const std::vector<OfficialHost>& hosts) {
  std::vector<std::string> names;
  for (const OfficialHost& host : hosts) {
    names.push_back(host.host);
  }
  return names;
}

const OfficialHostTables& tables() {
  // A local static is initialised by one thread while others wait. If parsing throws, it stays
  // uninitialised and the next call parses again.
  static const OfficialHostTables parsed =
      json::read<OfficialHostTables>(json::parse(official_hosts_json()));
  return parsed;
}

}  // namespace

const std::vector<std::string>& daw_manual_hosts() {
  static const std::vector<std::string> names = host_names(tables().daw_manual_hosts);
  return names;
}

const std::vector<std::string>& plugin_product_hosts() {
  static const std::vector<std::string> names = host_names(tables().plugin_product_hosts);
  return names;
}

}  // namespace quenbar::commands::production
