#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/commands/path_availability.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/storage/records/projects/track_project.hpp"

// The track project commands. Each storage-backed one obtains the storage, reads the clock
// when the method takes the time, and calls one storage method; its answer is the whole
// project list. The commands neither trim nor check: every rule belongs to the storage.
namespace quenbar::commands::projects {

using ProjectPathAvailability = PathAvailability;
using Projects = std::vector<storage::TrackProject>;

// At most 250 paths; fails with "Too many project paths to check. Maximum: 250.".
std::vector<ProjectPathAvailability> check_project_paths(const std::vector<std::string>& paths,
                                                         storage::FileSystem& files);

}  // namespace quenbar::commands::projects
