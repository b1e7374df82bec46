#pragma once

#include <cstdint>
#include <string>

#include "core/json/value.hpp"

namespace quenbar::storage {

// One entry of the recent-files list.
struct RecentFile {
  std::string path;
  std::uint64_t added_at_ms = 0;

  friend bool operator==(const RecentFile&, const RecentFile&) = default;
};

// Both members are required.
void from_json(const json::Value& value, RecentFile& out);
json::Value to_json(const RecentFile& file);

}  // namespace quenbar::storage
