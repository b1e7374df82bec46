// The ear-training progress in the storage engine.
#include "core/storage/ear_training_validation.hpp"
#include "core/storage/json_storage.hpp"

namespace quenbar::storage {

EarTrainingProgress JsonStorage::load_ear_training_progress() const {
  return load().ear_training_progress;
}

EarTrainingProgress JsonStorage::record_ear_training_session(
    const EarTrainingSessionRecord& session) const {
  // Runs before the lock and the load, so a session it throws on costs no file access.
  validate_ear_training_session(session);
  // Held across load, append and save, so a change made under the same lock cannot slip in between
  // and be overwritten. Both load and save take the store lock again while this one is held.
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  auto& sessions = data.ear_training_progress.sessions;
  sessions.push_back(session);
  // New sessions go to the back, so the excess is cut from the front, oldest first: one over the
  // limit erases one.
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
