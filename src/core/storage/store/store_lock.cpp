#include "core/storage/store/store_lock.hpp"

#include <cerrno>
#include <map>
#include <utility>

#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {

namespace {

struct HeldLock {
  FileSystem* fs = nullptr;
  int fd = -1;
  int holders = 0;
};

// The locks this thread holds, by lock file path. A lock file's descriptors exclude each
// other even within one process, so a thread must not open the file a second time.
std::map<std::string, HeldLock>& held_locks() {
  thread_local std::map<std::string, HeldLock> locks;
  return locks;
}

// The failures that mean no lock can be had and none is needed to keep the store whole.
bool lock_is_unavailable(std::error_code error) {
  return is_not_found(error) || error == std::errc::permission_denied ||
         error == std::errc::read_only_file_system || error == std::errc::no_lock_available ||
         error == std::errc::operation_not_supported;
}

}  // namespace

StoreLock::StoreLock(FileSystem& fs, const std::filesystem::path& path) {
  // One spelling per lock file, so that this thread never opens it a second time.
  std::error_code ignored;
  std::string key = std::filesystem::absolute(path, ignored).lexically_normal().string();
  auto& locks = held_locks();
  if (const auto found = locks.find(key); found != locks.end()) {
    ++found->second.holders;
    key_ = std::move(key);
    return;
  }
  int fd = -1;
  if (const std::error_code error = fs.lock_file(path, fd)) {
    if (lock_is_unavailable(error)) {
      return;
    }
    throw StorageError::io(error);
  }
  locks.emplace(key, HeldLock{&fs, fd, 1});
  key_ = std::move(key);
}

StoreLock::~StoreLock() {
  release();
}

StoreLock::StoreLock(StoreLock&& other) noexcept : key_(std::exchange(other.key_, {})) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    release();
    key_ = std::exchange(other.key_, {});
  }
  return *this;
}

void StoreLock::release() noexcept {
  if (key_.empty()) {
    return;
  }
  auto& locks = held_locks();
  if (const auto found = locks.find(key_); found != locks.end() && --found->second.holders == 0) {
    found->second.fs->close(found->second.fd);
    locks.erase(found);
  }
  key_.clear();
}

}  // namespace quenbar::storage
