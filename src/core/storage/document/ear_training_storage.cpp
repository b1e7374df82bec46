// The ear-training progress in the storage engine.
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/ear_training/ear_training_validation.hpp"
#include "core/storage/store/page_time.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {

// Loads the whole document to give this one member, and unlike the changes below takes no change
// lock itself.
EarTrainingProgress JsonStorage::load_ear_training_progress() const {
  return load().ear_training_progress;
}

EarTrainingProgress JsonStorage::record_ear_training_session(
    const EarTrainingSessionRecord& session) const {
  // Only a new session is held to the page's bound: sessions stored before it still load.
  if (!is_page_time(session.completed_at_ms)) {
    throw StorageError::invalid_ear_training_progress("completion time is out of range");
  }
  validate_ear_training_session(session);
  // Taken before the load and held until return, because save writes the whole document back: a
  // change saved by another holder in between would be lost. The checks above come first, so a
  // rejected session never waits for the lock.
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  auto& sessions = data.ear_training_progress.sessions;
  sessions.push_back(session);
  // New sessions go at the end, so the excess is cut from the front, the earliest recorded: at one
  // over the limit, only the first goes.
  if (sessions.size() > kEarTrainingSessionLimit) {
    sessions.erase(
        sessions.begin(),
        sessions.begin() + static_cast<std::ptrdiff_t>(sessions.size() - kEarTrainingSessionLimit));
  }
  save(data);
  return data.ear_training_progress;
}

EarTrainingProgress JsonStorage::reset_ear_training_progress() const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  data.ear_training_progress = EarTrainingProgress{};
  save(data);
  return data.ear_training_progress;
}

}  // namespace quenbar::storage
