#include "core/commands/reports/report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

std::string os_error_text(std::error_code error) {
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

std::error_code write_report_file(const std::filesystem::path& path, std::string_view bytes) {
  if (holds_nul(path)) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) {
    return last_error();
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    written += static_cast<std::size_t>(n);
  }
  return file.close();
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
