#pragma once

#include <string>
#include <vector>

#include "core/storage/records/projects/track_project.hpp"

namespace quenbar::storage {

// Newest updatedAtMs first; projects with equal times keep their relative order.
void sort_projects(std::vector<TrackProject>& projects);

// The first project with exactly this id. Throws StorageError ProjectNotFound naming it.
TrackProject& find_project_mut(std::vector<TrackProject>& projects, const std::string& id);

}  // namespace quenbar::storage
