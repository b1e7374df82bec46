/*
 * Serves reads from one 64 KiB buffer over a descriptor that the object owns until its destructor.
 * The logical position is buffer_start_ plus buffer_pos_, while the descriptor itself stands at
 * buffer_start_ plus buffer_len_, so code that moves one has to restore that relation. read_exact
 * builds on read_some, which drains the buffer and then either refills it or reads straight into
 * the caller's memory.
 */
#include "core/audio/formats/common/file_reader.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/regular_file.hpp"

namespace quenbar::audio::formats {

FileReader::FileReader(const std::string& path) {
  fd_ = open_regular_file(path);
  buffer_ = std::make_unique<std::uint8_t[]>(kBufferSize);
}

FileReader::~FileReader() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

void FileReader::seek(std::uint64_t offset) {
  // The upper bound is inclusive because the descriptor already stands at the buffer's end: with
  // start 1000 and length 200, offset 1200 needs no lseek and the next read simply refills.
  if (offset >= buffer_start_ && offset <= buffer_start_ + buffer_len_) {
    buffer_pos_ = static_cast<std::size_t>(offset - buffer_start_);
    return;
  }
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    fail_io(EINVAL);
  }
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    fail_io(errno);
  }
  buffer_start_ = offset;
  buffer_pos_ = 0;
  buffer_len_ = 0;
}

bool FileReader::refill() {
  buffer_start_ += buffer_len_;
  buffer_pos_ = 0;
  buffer_len_ = 0;
  const std::size_t got = read_up_to(fd_, {buffer_.get(), kBufferSize});
  buffer_len_ = got;
  return got > 0;
}

std::size_t FileReader::read_some(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    if (buffer_pos_ < buffer_len_) {
      const std::size_t n = std::min(out.size() - done, buffer_len_ - buffer_pos_);
      std::memcpy(out.data() + done, buffer_.get() + buffer_pos_, n);
      buffer_pos_ += n;
      done += n;
      continue;
    }
    const std::size_t remaining = out.size() - done;
    if (remaining >= kBufferSize) {
      // Large reads bypass the buffer; it restarts after them.
      buffer_start_ += buffer_len_;
      buffer_pos_ = 0;
      buffer_len_ = 0;
      const std::size_t got = read_up_to(fd_, out.subspan(done));
      buffer_start_ += got;
      done += got;
      // read_up_to stops short only at the end of the file, so there is nothing left to loop for.
      if (got < remaining) {
        break;
      }
      continue;
    }
    if (!refill()) {
      break;
    }
  }
  return done;
}

void FileReader::read_exact(std::span<std::uint8_t> out) {
  if (read_some(out) != out.size()) {
    fail_corrupted("Unexpected end of file.");
  }
}

}  // namespace quenbar::audio::formats
