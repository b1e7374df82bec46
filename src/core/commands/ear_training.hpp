/*
 * Declares the ear training operations, each of which reaches the storage through the app handle
 * and returns a whole EarTrainingProgress, after a change as well as after a load.
 */
#pragma once

#include "core/dispatch/app_handle.hpp"
#include "core/storage/records/ear_training/ear_training_progress.hpp"

namespace quenbar::commands::ear_training {

storage::EarTrainingProgress load_ear_training_progress(const dispatch::AppHandle& app);
storage::EarTrainingProgress record_ear_training_session(
    const dispatch::AppHandle& app, const storage::EarTrainingSessionRecord& session);
storage::EarTrainingProgress reset_ear_training_progress(const dispatch::AppHandle& app);

}  // namespace quenbar::commands::ear_training
