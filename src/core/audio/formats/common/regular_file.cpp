/*
 * Opens a path without waiting for a FIFO's writer, checks the open descriptor rather than the
 * path, and reads from descriptors in a loop. When a step after the open fails, the descriptor is
 * closed before the throw, so the caller owns one only when a value is returned.
 */
#include "core/audio/formats/common/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/audio/formats/common/read_fault.hpp"

namespace quenbar::audio::formats {

int open_regular_file(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    fail_io(errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close may overwrite errno, so the code is saved first.
    const int error = errno;
    ::close(fd);
    fail_io(error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    fail_not_a_file(path);
  }
  // Reads of a regular file never wait anyway; clear the flag so no reader sees it.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    fail_io(error);
  }
  return fd;
}

std::size_t read_up_to(int fd, std::span<std::uint8_t> out) {
  std::size_t total = 0;
  while (total < out.size()) {
    const ssize_t got = ::read(fd, out.data() + total, out.size() - total);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail_io(errno);
    }
    // Zero from read means the end of the file, which gives a short count and no error.
    if (got == 0) {
      break;
    }
    total += static_cast<std::size_t>(got);
  }
  return total;
}

}  // namespace quenbar::audio::formats
