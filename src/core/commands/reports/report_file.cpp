#include "core/commands/reports/report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <vector>

#include "core/storage/store/json_storage.hpp"

namespace quenbar::commands::reports {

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

// A path holding NUL would name a shorter path at the system call: refuse it instead.
bool holds_nul(const std::filesystem::path& path) {
  return path.native().find('\0') != std::string::npos;
}

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const Identity&, const Identity&) = default;
};

Identity identity_of(const struct stat& status) {
  return {status.st_dev, status.st_ino};
}

// The protected folder and the store's files in it, as far as they exist.
struct Guarded {
  std::optional<Identity> folder;
  std::vector<Identity> files;

  bool holds(const Identity& identity) const {
    return std::find(files.begin(), files.end(), identity) != files.end();
  }
};

Guarded guarded_places(const ProtectedFolder& protected_folder) {
  Guarded guarded;
  if (!protected_folder || holds_nul(*protected_folder)) {
    return guarded;
  }
  struct stat status {};
  if (::stat(protected_folder->c_str(), &status) == 0) {
    guarded.folder = identity_of(status);
  }
  for (const char* name :
       {storage::kMainFileName, storage::kBackupFileName, storage::kCorruptFileName,
        storage::kLockFileName, storage::kLegacyMainFileName, storage::kLegacyBackupFileName,
        storage::kLegacyCorruptFileName}) {
    if (::stat((*protected_folder / name).c_str(), &status) == 0) {
      guarded.files.push_back(identity_of(status));
    }
  }
  return guarded;
}

// Whether the opened folder is the protected one or lies anywhere below it, found by walking
// up the opened folder's own parents, so no path is looked up again on the way.
std::error_code lies_in(int folder, const std::optional<Identity>& guarded, bool& inside) {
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
    if (identity_of(status) == *guarded) {
      inside = true;
      return {};
    }
    Descriptor parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat parent_status {};
    if (parent.get() < 0 || ::fstat(parent.get(), &parent_status) != 0) {
      return last_error();
    }
    if (identity_of(parent_status) == identity_of(status)) {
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

std::error_code write_all(int fd, std::string_view bytes) {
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

// The rename is on the device once the folder is; a report whose rename is not yet durable is
// still written, so a failure here is not one of the save.
void sync_folder(int folder) {
  const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() >= 0) {
    (void)::fsync(readable.get());
  }
}

}  // namespace

std::string os_error_text(std::error_code error) {
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

ReportWrite write_report_file(const std::filesystem::path& path, std::string_view bytes,
                              const ProtectedFolder& protected_folder) {
  const auto failed = [](std::error_code error) {
    return ReportWrite{ReportWrite::Outcome::Failed, error};
  };
  const std::string& text = path.native();
  const std::size_t slash = text.rfind('/');
  if (holds_nul(path) || slash == std::string::npos) {
    return failed(std::make_error_code(std::errc::invalid_argument));
  }
  const std::string name = text.substr(slash + 1);
  // A path ending in a separator or a "." component names a folder, never a file to write.
  if (name.empty() || name == "." || name == "..") {
    return failed(std::make_error_code(std::errc::is_a_directory));
  }
  const std::string parent = slash == 0 ? "/" : text.substr(0, slash);
  const Descriptor folder(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    return failed(last_error());
  }

  const Guarded guarded = guarded_places(protected_folder);
  bool inside = false;
  if (const std::error_code error = lies_in(folder.get(), guarded.folder, inside)) {
    return failed(error);
  }
  if (inside) {
    return {ReportWrite::Outcome::InsideProtectedFolder, {}};
  }

  // What the name holds now, a final link not followed: nothing is opened, so a pipe put there
  // cannot block the save.
  std::optional<mode_t> kept_mode;
  struct stat existing {};
  if (::fstatat(folder.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(existing.st_mode)) {
      struct stat target {};
      if (::fstatat(folder.get(), name.c_str(), &target, 0) == 0 &&
          guarded.holds(identity_of(target))) {
        return {ReportWrite::Outcome::InsideProtectedFolder, {}};
      }
    } else if (!S_ISREG(existing.st_mode)) {
      return {ReportWrite::Outcome::NotRegularFile, {}};
    } else if (guarded.holds(identity_of(existing))) {
      return {ReportWrite::Outcome::InsideProtectedFolder, {}};
    } else {
      kept_mode = existing.st_mode & 0777;
    }
  } else if (errno != ENOENT) {
    return failed(last_error());
  }

  std::string temporary;
  Descriptor file(create_temporary(folder.get(), temporary));
  if (file.get() < 0) {
    return failed(last_error());
  }
  const auto drop = [&](std::error_code error) {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return failed(error);
  };
  if (kept_mode) {
    // The replaced file's permissions carry over; failing to copy them loses nothing.
    (void)::fchmod(file.get(), *kept_mode);
  }
  if (const std::error_code error = write_all(file.get(), bytes)) {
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
  return {ReportWrite::Outcome::Written, {}};
}

BoundedRead read_bounded_file(const std::filesystem::path& path, std::size_t limit) {
  BoundedRead result;
  if (holds_nul(path)) {
    result.error = std::make_error_code(std::errc::invalid_argument);
    return result;
  }
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    result.error = last_error();
    return result;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    result.error = last_error();
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.outcome = BoundedRead::Outcome::NotRegularFile;
    return result;
  }
  std::string text(limit + 1, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t n = ::read(file.get(), text.data() + filled, text.size() - filled);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      result.error = last_error();
      return result;
    }
    if (n == 0) {
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled > limit) {
    result.outcome = BoundedRead::Outcome::TooLarge;
    return result;
  }
  text.resize(filled);
  result.outcome = BoundedRead::Outcome::Read;
  result.text = std::move(text);
  return result;
}

}  // namespace quenbar::commands::reports
