#include "core/storage/storage_validation.hpp"

#include "core/storage/ear_training_validation.hpp"

namespace quenbar::storage {

void validate_storage_data(const AppStorageData& data) {
  validate_ear_training_progress(data.ear_training_progress);
  // Each project's brief, profile and plan are checked here in that order once the project
  // records read them as such; until then they pass unchecked.
}

}  // namespace quenbar::storage
