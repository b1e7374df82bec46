#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"
#include "core/storage/store/file_system.hpp"

namespace quenbar::commands {

inline constexpr std::size_t kPathCheckLimit = 250;

// Whether one stored path (of a history entry, a project or a library entry) still names a
// regular file.
struct PathAvailability {
  std::string path;  // trimmed, as examined
  bool available = false;

  bool operator==(const PathAvailability&) const = default;
};

inline auto json_record(json::Tag<PathAvailability>) {
  return json::record("PathAvailability", json::required("path", &PathAvailability::path),
                      json::required("available", &PathAvailability::available));
}

// The per-path rule shared by the history, project and reference checks. More than `limit`
// paths (counted as received) fail with "Too many {kind} paths to check. Maximum: {limit}.".
// Each path is trimmed;
// blank and repeated ones are skipped; the rest are reported in order of first appearance.
// A path is only asked for its status (links followed), never opened; any failure to ask
// counts as unavailable.
std::vector<PathAvailability> check_paths(const std::vector<std::string>& paths,
                                          std::string_view kind, std::size_t limit,
                                          storage::FileSystem& files);

}  // namespace quenbar::commands
