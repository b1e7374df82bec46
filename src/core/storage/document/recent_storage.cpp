// Recent files and the current session in the storage engine.
#include "core/storage/document/json_storage.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {

// The list is rebuilt inside one lock, from load to save, so no other locked change can slip in
// between and be overwritten.
std::vector<RecentFile> JsonStorage::add_recent_file(std::string path, std::uint64_t now_ms) const {
  std::string normalized = normalize_path_string(std::move(path));
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  // The new entry first, then the others without the same path, the oldest falling off.
  std::vector<RecentFile> files;
  files.reserve(kRecentFileLimit);
  files.push_back(RecentFile{normalized, now_ms});
  // Entries are moved out one by one, which leaves the loaded list hollow. That is harmless only
  // because the whole list is replaced below.
  for (RecentFile& file : data.recent_files) {
    // The new entry already holds one place. With a limit of 3 and a, b, c stored, adding d gives
    // d, a, b, while adding c gives c, a, b.
    if (files.size() == kRecentFileLimit) {
      break;
    }
    if (file.path != normalized) {
      files.push_back(std::move(file));
    }
  }
  data.recent_files = std::move(files);
  save(data);
  return data.recent_files;
}

// Sets only the active path of the session. The recent list stays as it is, so listing the file
// takes a separate add_recent_file.
CurrentSession JsonStorage::open_recent_file(std::string path) const {
  std::string normalized = normalize_path_string(std::move(path));
  FileSystem::Status status;
  if (fs_->status(normalized, status) || !status.regular_file) {
    throw StorageError::file_unavailable(normalized);
  }
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  data.current_session.active_path = std::move(normalized);
  save(data);
  return data.current_session;
}

std::vector<RecentFile> JsonStorage::load_recent_files() const {
  return load().recent_files;
}

std::vector<RecentFile> JsonStorage::clear_recent_files() const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  data.recent_files.clear();
  save(data);
  return data.recent_files;
}

CurrentSession JsonStorage::load_current_session() const {
  return load().current_session;
}

CurrentSession JsonStorage::clear_current_session() const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  // Only the path is reset. The save happens even when no path was active.
  data.current_session.active_path.reset();
  save(data);
  return data.current_session;
}

}  // namespace quenbar::storage
