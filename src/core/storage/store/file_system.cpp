/*
 * Wraps the file system calls the store needs, reporting failures as std::error_code: errno values
 * for system errors, StoredFileError for files of the wrong kind or size. The reading methods open
 * a path once, then check and read through that descriptor, so the file that was checked is the
 * file that is read. A write is split into open_for_write, write_all, sync_data and close, and the
 * caller owns the descriptor between these steps. rename and sync_directory then make the result
 * visible and durable.
 */
#include "core/storage/store/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace quenbar::storage {

namespace {

// Must run directly after the failed call: a later one, even close, may overwrite errno.
std::error_code last_error() {
  return {errno, std::system_category()};
}

// read(2), tried again when a signal cuts it short.
ssize_t read_uninterrupted(int fd, void* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) {
      return n;
    }
  }
}

// Lets StoredFileError values travel in a std::error_code beside errno values, with messages of
// their own.
class StoredFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "stored file"; }
  std::string message(int value) const override {
    switch (static_cast<StoredFileError>(value)) {
      case StoredFileError::NotARegularFile:
        return "the stored file is not a regular file";
      case StoredFileError::TooLarge:
        // The limit is in bytes, and the integer division drops any part of a megabyte.
        return "the stored file is larger than " +
               std::to_string(kStoredFileSizeLimit / (1024 * 1024)) + " MB";
    }
    return "unknown stored file error";
  }
};

}  // namespace

const std::error_category& stored_file_category() {
  // There must be a single instance, because error categories are compared by address.
  static const StoredFileCategory category;
  return category;
}

// Found by argument-dependent lookup when a StoredFileError is converted to std::error_code, as in
// the return statements of read_file.
std::error_code make_error_code(StoredFileError error) {
  return {static_cast<int>(error), stored_file_category()};
}

namespace {

// Shared by the path and the descriptor lookups, so that the identities they give for one
// unchanged file are equal.
void fill_status(const struct stat& info, FileSystem::Status& out) {
  out.regular_file = S_ISREG(info.st_mode);
  out.directory = S_ISDIR(info.st_mode);
  out.identity.device = static_cast<std::uint64_t>(info.st_dev);
  out.identity.inode = static_cast<std::uint64_t>(info.st_ino);
  out.identity.size = static_cast<std::uint64_t>(info.st_size);
  // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
  out.identity.modified_ns =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  out.identity.changed_ns =
      static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
}

}  // namespace

std::error_code FileSystem::status(const std::filesystem::path& path, Status& out) {
  struct stat info {};
  // Follows a symbolic link and describes the file it leads to, unlike symlink_status.
  if (::stat(path.c_str(), &info) != 0) {
    return last_error();
  }
  fill_status(info, out);
  return {};
}

std::error_code FileSystem::file_status(int fd, Status& out) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return last_error();
  }
  fill_status(info, out);
  return {};
}

std::error_code FileSystem::read_file(const std::filesystem::path& path, std::string& out) {
  // Without O_NONBLOCK, opening a pipe put in the file's place would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return last_error();
  }
  // Cleared only after the open succeeded, so a file that cannot be opened leaves the caller's
  // string as it was; read_bounded clears it first.
  out.clear();
  struct stat info {};
  std::error_code refusal;
  if (::fstat(fd, &info) != 0) {
    refusal = last_error();
  } else if (S_ISDIR(info.st_mode)) {
    // Directories get the system's own error code, so they are sorted out before the general test
    // for regular files.
    refusal = std::error_code(EISDIR, std::system_category());
  } else if (!S_ISREG(info.st_mode)) {
    refusal = StoredFileError::NotARegularFile;
  } else if (static_cast<std::uintmax_t>(info.st_size) > kStoredFileSizeLimit) {
    // Refuses a file by its reported size before reading it; a file of exactly the limit passes.
    refusal = StoredFileError::TooLarge;
  }
  if (refusal) {
    ::close(fd);
    return refusal;
  }
  // The size only serves to reserve memory. The loop below reads to the end of the file, whatever
  // its length has become.
  if (info.st_size > 0) {
    out.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read_uninterrupted(fd, buffer, sizeof buffer);
    if (n < 0) {
      // The error is saved before close can change errno. The bytes read so far stay in out, so
      // callers must not use it after a failure.
      const std::error_code error = last_error();
      ::close(fd);
      return error;
    }
    if (n == 0) {
      break;
    }
    // A file that grows while it is read counts at its real size.
    if (out.size() + static_cast<std::size_t>(n) > kStoredFileSizeLimit) {
      ::close(fd);
      out.clear();
      return StoredFileError::TooLarge;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {};
}

// Tells whether the file holds exactly the expected bytes, without loading it whole. A difference
// is not an error: the call succeeds with same false, and status still receives the file's state
// after reading.
std::error_code FileSystem::compare_file(const std::filesystem::path& path,
                                         std::string_view expected, bool& same, Status& status) {
  same = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return last_error();
  }
  const auto done = [fd](std::error_code error) {
    ::close(fd);
    return error;
  };
  Status before;
  if (const std::error_code error = file_status(fd, before)) {
    return done(error);
  }
  if (before.directory) {
    return done(std::error_code(EISDIR, std::system_category()));
  }
  if (!before.regular_file) {
    return done(StoredFileError::NotARegularFile);
  }
  // A different size settles the answer, and the loop is then skipped without a read.
  bool equal = before.identity.size == expected.size();
  // Small pieces, each compared while it is still in the processor's cache.
  char buffer[1 << 16];
  std::size_t offset = 0;
  while (equal) {
    const ssize_t n = read_uninterrupted(fd, buffer, sizeof buffer);
    if (n < 0) {
      return done(last_error());
    }
    if (n == 0) {
      break;
    }
    const auto count = static_cast<std::size_t>(n);
    // The length is tested first, so that memcmp cannot run past expected when the file has grown.
    // With 10 bytes expected and 8 compared, a further read of 5 fails on 5 <= 2.
    equal = count <= expected.size() - offset &&
            std::memcmp(buffer, expected.data() + offset, count) == 0;
    offset += count;
  }
  // The second look catches a change made during the reading: if the two identities differ, same
  // stays false even when the bytes matched.
  if (const std::error_code error = file_status(fd, status)) {
    return done(error);
  }
  same = equal && offset == expected.size() && status.identity == before.identity;
  return done({});
}

std::error_code FileSystem::create_directories(const std::filesystem::path& path) {
  std::error_code error;
  // Directories that already exist are not an error.
  std::filesystem::create_directories(path, error);
  return error;
}

std::error_code FileSystem::open_for_write(const std::filesystem::path& path, int& fd) {
  // O_TRUNC empties an existing file at once, which is why write_prepared passes a temporary path
  // here and not the target.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? last_error() : std::error_code{};
}

std::error_code FileSystem::write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    // write may accept fewer bytes than it was offered: if it takes 4 of 10, the next round offers
    // the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code FileSystem::sync_data(int fd) {
  // fdatasync flushes the contents and the metadata needed to read them back, such as the size,
  // but may leave out timestamps.
  return ::fdatasync(fd) != 0 ? last_error() : std::error_code{};
}

std::error_code FileSystem::close(int fd) {
  // Not repeated after EINTR: Linux has released the descriptor by then, and its number may
  // already belong to another open file.
  return ::close(fd) != 0 ? last_error() : std::error_code{};
}

std::error_code FileSystem::rename(const std::filesystem::path& from,
                                   const std::filesystem::path& to) {
  // Replaces an existing target in one step, so the name has no moment without a file.
  return ::rename(from.c_str(), to.c_str()) != 0 ? last_error() : std::error_code{};
}

std::error_code FileSystem::link(const std::filesystem::path& existing,
                                 const std::filesystem::path& name) {
  // Unlike rename, this fails with EEXIST when the name is taken and replaces nothing.
  return ::link(existing.c_str(), name.c_str()) != 0 ? last_error() : std::error_code{};
}

std::error_code FileSystem::remove(const std::filesystem::path& path) {
  // Removes a symbolic link itself, not the file it leads to.
  return ::unlink(path.c_str()) != 0 ? last_error() : std::error_code{};
}

std::error_code FileSystem::sync_directory(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return last_error();
  }
  std::error_code error;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    // Some file systems cannot sync a directory at all; that is not a failure of the save.
    error = last_error();
  }
  ::close(fd);
  return error;
}

std::error_code FileSystem::list_directory(const std::filesystem::path& path,
                                           std::vector<std::string>& names) {
  names.clear();
  std::error_code error;
  // An error ends the loop, and the names collected up to then stay in the list.
  for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return error;
}

std::error_code FileSystem::symlink_status(const std::filesystem::path& path, Status& out) {
  struct stat info {};
  // lstat does not follow a final link, so for a symbolic link neither regular_file nor directory
  // is set.
  if (::lstat(path.c_str(), &info) != 0) {
    return last_error();
  }
  fill_status(info, out);
  return {};
}

std::error_code FileSystem::name_length_limit(const std::filesystem::path& directory,
                                              std::size_t& out) {
  // pathconf returns -1 both for an error and for no limit, and only errno tells them apart, so an
  // old value must not linger.
  errno = 0;
  const long limit = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  if (limit <= 0) {
    // -1 with errno untouched: the file system states no limit.
    return errno != 0 ? last_error() : std::make_error_code(std::errc::not_supported);
  }
  out = static_cast<std::size_t>(limit);
  return {};
}

std::error_code FileSystem::visit_directory(const std::filesystem::path& path,
                                            const EntryVisitor& visit, bool& incomplete) {
  incomplete = false;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
  if (!dir) {
    return last_error();
  }
  // This descriptor belongs to dir and is closed with it, so it must not be closed separately.
  const int dir_fd = ::dirfd(dir.get());
  while (true) {
    // readdir returns null at the end and on failure alike. errno is reset in every round because
    // fstatat or the visitor may have set it.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      // A listing that breaks off midway still returns success, so callers have to look at
      // incomplete as well.
      incomplete = errno != 0;
      return {};
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") {
      continue;
    }
    EntryKind kind = EntryKind::Other;
    // A symbolic link counts as Other even when it leads to a regular file; AT_SYMLINK_NOFOLLOW
    // below keeps the fallback consistent with that.
    if (entry->d_type == DT_REG) {
      kind = EntryKind::RegularFile;
    } else if (entry->d_type == DT_UNKNOWN) {
      // Some file systems do not tell the type in the listing: ask the entry itself.
      struct stat info {};
      if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // The entry may have vanished since it was listed, for example. It is still passed on, and
        // the visitor decides what to do with it.
        kind = EntryKind::Unknown;
      } else if (S_ISREG(info.st_mode)) {
        kind = EntryKind::RegularFile;
      }
    }
    // name points into the buffer of readdir, so a visitor that keeps it must copy it.
    visit(name, kind);
  }
}

std::error_code FileSystem::read_bounded(const std::filesystem::path& path, std::size_t limit,
                                         std::string& out) {
  out.clear();
  // Without O_NONBLOCK, opening a pipe put in the file's place would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return last_error();
  }
  const auto done = [fd](std::error_code error) {
    ::close(fd);
    return error;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return done(last_error());
  }
  if (!S_ISREG(info.st_mode)) {
    return done(StoredFileError::NotARegularFile);
  }
  // One byte beyond the limit is read, so an oversized file shows itself whatever size it reports:
  // with a limit of 4, a file of 5 bytes fills all 5 and is refused, while one of 4 passes.
  std::string text(limit + 1, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t n = read_uninterrupted(fd, text.data() + filled, text.size() - filled);
    if (n < 0) {
      return done(last_error());
    }
    if (n == 0) {
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled > limit) {
    return done(StoredFileError::TooLarge);
  }
  text.resize(filled);
  // Filled only on success; after any failure out is empty.
  out = std::move(text);
  return done({});
}

std::error_code FileSystem::lock_file(const std::filesystem::path& path, int& fd) {
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    return last_error();
  }
  // Waits until the lock is free, however long that takes; O_NONBLOCK above concerns only the
  // open. The lock is advisory and lasts while the descriptor stays open, so the caller must keep
  // fd and close it to release the lock.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const std::error_code error = last_error();
      ::close(fd);
      // The number has been released, so the caller must not be able to close it again.
      fd = -1;
      return error;
    }
  }
  return {};
}

FileSystem& real_file_system() {
  // Built on first use, which the language makes thread-safe, and shared by all callers.
  static FileSystem instance;
  return instance;
}

bool is_not_found(std::error_code error) {
  // When a parent in the path is a plain file, the system reports not_a_directory; nothing can
  // exist below it, so that counts as not found too.
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

}  // namespace quenbar::storage
