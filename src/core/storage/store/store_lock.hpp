#pragma once

#include <filesystem>
#include <string>

#include "core/storage/store/file_system.hpp"

namespace quenbar::storage {

// The advisory lock of one store, held around each load-change-save so that a second process
// (or thread) changing the same store waits instead of writing over the first one's change.
// Taking it again in the thread that holds it shares the held lock, so a change may load and
// save under the one lock it took.
class StoreLock {
 public:
  // Holds nothing.
  StoreLock() = default;
  // Waits for the lock file at `path`. Holds nothing when the lock file cannot be made where
  // nothing can be written either (a missing or read-only folder), or when the file system
  // has no locks. Any other failure throws StorageError (Io).
  StoreLock(FileSystem& fs, const std::filesystem::path& path);
  ~StoreLock();

  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  bool held() const { return !key_.empty(); }

 private:
  void release() noexcept;

  std::string key_;  // the lock file's path while held
};

}  // namespace quenbar::storage
