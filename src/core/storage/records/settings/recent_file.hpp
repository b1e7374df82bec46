/*
 * Pairs a path with a time in milliseconds and maps both to JSON members registered as required,
 * unlike the optional activePath of CurrentSession.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/json/record.hpp"

namespace quenbar::storage {

// One entry of the recent-files list.
struct RecentFile {
  std::string path;
  std::uint64_t added_at_ms = 0;

  friend bool operator==(const RecentFile&, const RecentFile&) = default;
};

inline auto json_record(json::Tag<RecentFile>) {
  return json::record("RecentFile", json::required("path", &RecentFile::path),
                      json::required("addedAtMs", &RecentFile::added_at_ms));
}

}  // namespace quenbar::storage
