// The guarded replacing write of FileSystem: every step after opening the folder is relative to
// that one descriptor, so nothing renamed or linked meanwhile can redirect it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

#include "core/storage/store/file_system.hpp"

namespace quenbar::storage {

namespace {

std::error_code last_error() {
  return {errno, std::system_category()};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) {
        ::close(fd_);
      }
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }

  int get() const { return fd_; }
  // Closes now, so that a failure of the close (a delayed write error) is seen.
  std::error_code close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code() : last_error();
  }

 private:
  int fd_;
};

bool same_file(const struct stat& status, const FileIdentity& identity) {
  return static_cast<std::uint64_t>(status.st_dev) == identity.device &&
         static_cast<std::uint64_t>(status.st_ino) == identity.inode;
}

bool guarded_file(const struct stat& status, const FileSystem::ReplaceGuard& guard) {
  return std::any_of(guard.files.begin(), guard.files.end(),
                     [&](const FileIdentity& file) { return same_file(status, file); });
}

// Whether the opened folder is the guarded one or lies anywhere below it, found by walking up
// the opened folder's own parents, so no path is looked up again on the way.
std::error_code lies_in(int folder, const std::optional<FileIdentity>& guarded, bool& inside) {
  inside = false;
  if (!guarded) {
    return {};
  }
  Descriptor current(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (current.get() < 0) {
    return last_error();
  }
  struct stat status {};
  if (::fstat(current.get(), &status) != 0) {
    return last_error();
  }
  // Deeper than any real tree; a cycle cannot happen, but the walk stays bounded.
  for (int depth = 0; depth < 4096; ++depth) {
    if (same_file(status, *guarded)) {
      inside = true;
      return {};
    }
    Descriptor parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat parent_status {};
    if (parent.get() < 0 || ::fstat(parent.get(), &parent_status) != 0) {
      return last_error();
    }
    if (parent_status.st_dev == status.st_dev && parent_status.st_ino == status.st_ino) {
      return {};
    }
    current = std::move(parent);
    status = parent_status;
  }
  return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// A new file with a name of its own in the folder, never an existing one nor through a link.
int create_temporary(int folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    name = ".quenbar-report-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string(ticks % 1000000) + ".tmp";
    const int fd =
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

std::error_code write_all_bytes(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    written += static_cast<std::size_t>(n);
  }
  return {};
}

// The rename is on the device once the folder is; a file whose rename is not yet durable is
// still written, so a failure here is not one of the save.
void sync_folder(int folder) {
  const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() >= 0) {
    (void)::fsync(readable.get());
  }
}

}  // namespace

std::error_code FileSystem::replace_file(const std::filesystem::path& path, std::string_view bytes,
                                         const ReplaceGuard& guard, ReplaceRefusal& refusal) {
  refusal = ReplaceRefusal::None;
  const std::string& text = path.native();
  const std::size_t slash = text.rfind('/');
  // A path holding NUL would name a shorter path at the system call.
  if (text.find('\0') != std::string::npos || slash == std::string::npos) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  const std::string name = text.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    return std::make_error_code(std::errc::is_a_directory);
  }
  const std::string parent = slash == 0 ? "/" : text.substr(0, slash);
  const Descriptor folder(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    return last_error();
  }
  bool inside = false;
  if (const std::error_code error = lies_in(folder.get(), guard.folder, inside)) {
    return error;
  }
  if (inside) {
    refusal = ReplaceRefusal::Guarded;
    return {};
  }

  // What the name holds now, a final link not followed: nothing is opened, so a pipe put there
  // cannot block the save.
  std::optional<mode_t> kept_mode;
  struct stat existing {};
  if (::fstatat(folder.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(existing.st_mode)) {
      struct stat target {};
      if (::fstatat(folder.get(), name.c_str(), &target, 0) == 0 && guarded_file(target, guard)) {
        refusal = ReplaceRefusal::Guarded;
        return {};
      }
    } else if (!S_ISREG(existing.st_mode)) {
      refusal = ReplaceRefusal::NotARegularFile;
      return {};
    } else if (guarded_file(existing, guard)) {
      refusal = ReplaceRefusal::Guarded;
      return {};
    } else {
      kept_mode = existing.st_mode & 0777;
    }
  } else if (errno != ENOENT) {
    return last_error();
  }

  std::string temporary;
  Descriptor file(create_temporary(folder.get(), temporary));
  if (file.get() < 0) {
    return last_error();
  }
  const auto drop = [&](std::error_code error) {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return error;
  };
  if (kept_mode) {
    // The replaced file's permissions carry over; failing to copy them loses nothing.
    (void)::fchmod(file.get(), *kept_mode);
  }
  if (const std::error_code error = write_all_bytes(file.get(), bytes)) {
    return drop(error);
  }
  if (::fsync(file.get()) != 0) {
    return drop(last_error());
  }
  if (const std::error_code error = file.close()) {
    return drop(error);
  }
  if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
    return drop(last_error());
  }
  sync_folder(folder.get());
  return {};
}

}  // namespace quenbar::storage
