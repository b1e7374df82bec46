/*
 * Replaces files by way of a hidden temporary file that is written, synced and then renamed.
 * write_prepared does the slow half and returns both paths, which go on to either put_in_place or
 * drop_prepared. The temporary's name carries the id of the writing process, and
 * remove_stale_temporaries reads it back to tell leftovers from writes still under way.
 * temporary_path_for and temporary_file_writer must therefore agree on the name format.
 */
#include "core/storage/store/atomic_write.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {

namespace {

// A clock set before 1970 gives 0. Cast directly, -1 would become a number of 20 digits, which
// all_digits refuses, so the temporary file would not be recognised as a leftover.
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

// A path such as "data/" has no file name and gets the fallback. Writing and cleaning up both go
// through here, so they agree on it.
std::string target_name(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") {
    name = "quenbar.storage";
  }
  return name;
}

bool all_digits(std::string_view text) {
  return !text.empty() && text.size() <= 19 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writing process of a temporary file named for `target`, or none for any other name.
std::optional<long> temporary_file_writer(std::string_view file, const std::string& target) {
  // For the target a.json, ".a.json.412.1700.tmp" is cut down to "412.1700" and gives 412, while
  // ".a.json.bak.412.1700.tmp" leaves "bak.412.1700" and is refused.
  const std::string prefix = "." + target + ".";
  if (!file.starts_with(prefix) || !file.ends_with(".tmp")) {
    return std::nullopt;
  }
  file.remove_prefix(prefix.size());
  file.remove_suffix(4);
  const std::size_t dot = file.find('.');
  if (dot == std::string_view::npos || !all_digits(file.substr(0, dot)) ||
      !all_digits(file.substr(dot + 1))) {
    return std::nullopt;
  }
  return std::stol(std::string(file.substr(0, dot)));
}

// Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH means gone:
// EPERM comes from a running process of another user, whose file must stay. Zero and negative ids
// address process groups in kill, so they are answered without the call.
bool process_is_gone(long pid) {
  return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

}  // namespace

// The temporary file shares the target's directory because a rename cannot cross file systems.
std::filesystem::path temporary_path_for(const std::filesystem::path& target, long pid,
                                         unsigned long long nanoseconds) {
  return target.parent_path() / ("." + target_name(target) + "." + std::to_string(pid) + "." +
                                 std::to_string(nanoseconds) + ".tmp");
}

void remove_stale_temporaries(std::span<const std::filesystem::path> targets, FileSystem& fs) {
  const long self = ::getpid();
  std::map<std::filesystem::path, std::vector<std::string>> listed;
  for (const std::filesystem::path& target : targets) {
    const std::filesystem::path directory =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // Targets in the same directory share one listing.
    auto [names, fresh] = listed.try_emplace(directory);
    if (fresh && fs.list_directory(directory, names->second)) {
      continue;
    }
    const std::string name = target_name(target);
    for (const std::string& file : names->second) {
      const std::optional<long> writer = temporary_file_writer(file, name);
      // A file of another process that still runs is kept, since that process may be about to
      // rename it.
      if (writer && (*writer == self || process_is_gone(*writer))) {
        fs.remove(directory / file);
      }
    }
  }
}

void write_bytes_atomically(const std::filesystem::path& target, std::string_view bytes,
                            FileSystem& fs, FileIdentity* written) {
  put_in_place(write_prepared(target, bytes, fs, written), fs);
}

PreparedFile write_prepared(const std::filesystem::path& target, std::string_view bytes,
                            FileSystem& fs, FileIdentity* written) {
  return write_prepared(target, std::span<const std::string_view>(&bytes, 1), fs, written);
}

PreparedFile write_prepared(const std::filesystem::path& target,
                            std::span<const std::string_view> pieces, FileSystem& fs,
                            FileIdentity* written) {
  const std::filesystem::path temporary = temporary_path_for(target, ::getpid(), now_nanoseconds());

  int fd = -1;
  check(fs.open_for_write(temporary, fd));
  std::error_code error;
  for (const std::string_view piece : pieces) {
    // The first piece that fails ends the loop and skips the sync; the error is thrown only after
    // the file is closed and removed.
    if ((error = fs.write_all(fd, piece))) {
      break;
    }
  }
  if (!error) {
    // The contents must reach the device before the rename, or a crash could leave the target's
    // name on an incomplete file.
    error = fs.sync_data(fd);
  }
  // Looked up through the open descriptor, so it describes the file just written whatever happens
  // to the path. A failed lookup does not fail the write.
  if (written != nullptr) {
    FileSystem::Status status;
    *written = !error && !fs.file_status(fd, status) ? status.identity : FileIdentity{};
  }
  // Closed on success and failure alike, before anything is thrown. A close can report a delayed
  // write error, so its result counts too.
  const std::error_code close_error = fs.close(fd);
  if (error || close_error) {
    // A full disk fails here: the partial file would hold the space the next save needs.
    fs.remove(temporary);
    // The earlier error wins; a close error is thrown only when writing and syncing succeeded.
    check(error);
    check(close_error);
  }
  return {temporary, target};
}

void put_in_place(const PreparedFile& prepared, FileSystem& fs) {
  if (const std::error_code rename_error = fs.rename(prepared.temporary, prepared.target)) {
    fs.remove(prepared.temporary);
    throw StorageError::io(rename_error);
  }
  // The rename is durable only once the directory entry is on the device.
  const std::filesystem::path directory = prepared.target.parent_path().empty()
                                              ? std::filesystem::path(".")
                                              : prepared.target.parent_path();
  // A failure here throws although the rename has happened: the target already holds the new
  // content and is not rolled back.
  check(fs.sync_directory(directory));
}

void drop_prepared(const PreparedFile& prepared, FileSystem& fs) {
  fs.remove(prepared.temporary);
}

}  // namespace quenbar::storage
