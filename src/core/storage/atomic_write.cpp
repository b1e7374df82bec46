/*
 * Replaces a file by writing a temporary sibling and renaming it over the target. Each file
 * operation goes through the given FileSystem and a failure throws, so the rename is reached only
 * after the write, sync and close have succeeded.
 */
#include "core/storage/atomic_write.hpp"

#include <chrono>
#include <string>

#include "core/storage/storage_error.hpp"

namespace quenbar::storage {

namespace {

unsigned long long now_nanoseconds() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  return ns < 0 ? 0ULL : static_cast<unsigned long long>(ns);
}

void check(std::error_code error) {
  if (error) {
    throw StorageError::io(error);
  }
}

}  // namespace

std::filesystem::path temporary_path_for(const std::filesystem::path& target,
                                         unsigned long long nanoseconds) {
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") {
    name = "quenbar.storage";
  }
  // Built in the target's own directory so that the rename stays within it: data/a.json at 5 gives
  // data/.a.json.5.tmp.
  return target.parent_path() / ("." + name + "." + std::to_string(nanoseconds) + ".tmp");
}

void write_bytes_atomically(const std::filesystem::path& target, std::string_view bytes,
                            FileSystem& fs) {
  const std::filesystem::path temporary = temporary_path_for(target, now_nanoseconds());

  int fd = -1;
  check(fs.open_for_write(temporary, fd));
  std::error_code error = fs.write_all(fd, bytes);
  if (!error) {
    error = fs.sync_data(fd);
  }
  // Closed before either error is thrown, so a failed write does not leak the descriptor; a write
  // or sync error is reported ahead of a close error.
  const std::error_code close_error = fs.close(fd);
  check(error);
  check(close_error);

  if (const std::error_code rename_error = fs.rename(temporary, target)) {
    fs.remove(temporary);
    throw StorageError::io(rename_error);
  }
  // The rename is durable only once the directory entry is on the device.
  const std::filesystem::path directory =
      target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  // A failure here throws although the target already has the new content.
  check(fs.sync_directory(directory));
}

}  // namespace quenbar::storage
