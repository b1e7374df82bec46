/*
 * Orders projects by their last update and finds one by id for editing. The reference found points
 * into the vector, so edits through it must be finished before the list is sorted, grown or erased
 * from.
 */
#include "core/storage/records/projects/track_project_list.hpp"

#include <algorithm>

#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {

void sort_projects(std::vector<TrackProject>& projects) {
  std::stable_sort(projects.begin(), projects.end(),
                   [](const TrackProject& a, const TrackProject& b) {
                     // Strictly greater: with >=, equal times would each precede the other, which
                     // std::stable_sort does not allow.
                     return a.updated_at_ms > b.updated_at_ms;
                   });
}

TrackProject& find_project_mut(std::vector<TrackProject>& projects, const std::string& id) {
  const auto found = std::find_if(projects.begin(), projects.end(),
                                  [&id](const TrackProject& project) { return project.id == id; });
  if (found == projects.end()) {
    throw StorageError::project_not_found(id);
  }
  return *found;
}

}  // namespace quenbar::storage
