/*
 * Checks the ear-training progress first and then the projects in stored order, so the first
 * failure in that order is the one thrown.
 */
#include "core/storage/document/storage_validation.hpp"

#include "core/storage/records/ear_training/ear_training_validation.hpp"
#include "core/storage/records/projects/project_creative_validation.hpp"

namespace quenbar::storage {

void validate_storage_data(const AppStorageData& data) {
  validate_ear_training_progress(data.ear_training_progress);
  for (const TrackProject& project : data.track_projects) {
    validate_project_creative_members(project);
  }
}

}  // namespace quenbar::storage
