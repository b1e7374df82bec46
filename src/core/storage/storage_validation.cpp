#include "core/storage/storage_validation.hpp"

#include <string>

#include "core/storage/storage_error.hpp"

namespace quenbar::storage {

void validate_storage_data(const AppStorageData& data) {
  const EarTrainingProgress& progress = data.ear_training_progress;
  if (progress.progress_version != EarTrainingProgress::kCurrentVersion) {
    throw StorageError::invalid_ear_training_progress("unsupported progress version " +
                                                      std::to_string(progress.progress_version));
  }
  if (progress.sessions.size() > kEarTrainingSessionLimit) {
    throw StorageError::invalid_ear_training_progress(
        "history exceeds " + std::to_string(kEarTrainingSessionLimit) + " sessions");
  }
  // Each session, then each project's brief, profile and plan, are checked here in that order
  // once their records are read as such; until then they pass unchecked.
}

}  // namespace quenbar::storage
