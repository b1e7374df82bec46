#pragma once

#include "core/storage/records/ear_training/ear_training_progress.hpp"

namespace quenbar::storage {

// Checks that a finished session is consistent in itself and with its course. Throws
// StorageError InvalidEarTrainingProgress with the first rule it breaks.
void validate_ear_training_session(const EarTrainingSessionRecord& session);

// The stored member: its version, its length, then every session in order. Throws like
// validate_ear_training_session.
void validate_ear_training_progress(const EarTrainingProgress& progress);

}  // namespace quenbar::storage
