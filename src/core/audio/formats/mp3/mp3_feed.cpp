/*
 * Reads an MP3 file in fixed-size windows and passes them to an mpg123 handle in feed mode.
 * FeedFile owns the descriptor and one buffer that every read reuses, so a span from next() holds
 * good only until the next read. open_decoder prepares the handle, and each feed_next_window call
 * then moves one window from file to decoder. Failures to open, read or start leave as
 * Mp3DecodeError.
 */
#include "core/audio/formats/mp3/mp3_feed.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/formats/common/regular_file.hpp"

namespace quenbar::audio::formats::mp3 {
namespace {

// The decoder takes the file in windows of this size; a frame is at most a few KiB.
constexpr std::size_t kFeedWindow = 64 * 1024;

[[noreturn]] void fail_io(int error_number) {
  fail(Mp3DecodeError::Kind::Io, std::generic_category().message(error_number));
}

// Runs a step of the shared file reading, wording its faults (NotAFile, Io) as decode errors.
template <class Fn>
auto as_decode_error(Fn&& fn) {
  try {
    return std::forward<Fn>(fn)();
  } catch (const ReadFault& fault) {
    fail(fault.kind(), fault.message());
  }
}

}  // namespace

void fail(Mp3DecodeError::Kind kind, const std::string& message) {
  throw Mp3DecodeError(kind, message);
}

FeedFile::FeedFile(const std::string& path) : window_(kFeedWindow) {
  fd_ = as_decode_error([&] { return open_regular_file(path); });
  struct stat info {};
  // The destructor does not run when a constructor throws, so the descriptor is closed by hand
  // here. errno is saved first because close may overwrite it.
  if (::fstat(fd_, &info) != 0) {
    const int error_number = errno;
    ::close(fd_);
    fail_io(error_number);
  }
  size_ = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
}

FeedFile::~FeedFile() {
  ::close(fd_);
}

std::size_t FeedFile::read_first_window() {
  held_ = next();
  if (held_.empty()) {
    fail(Mp3DecodeError::Kind::Corrupted, texts::kMp3Empty);
  }
  return held_.size();
}

std::span<const std::uint8_t> FeedFile::next() {
  // A window read ahead was counted in consumed_ when it was read, so handing it out adds nothing;
  // clearing held_ makes the following call read the file again.
  if (!held_.empty()) {
    return std::exchange(held_, {});
  }
  const std::size_t filled = as_decode_error([&] { return read_up_to(fd_, window_); });
  consumed_ += filled;
  return {window_.data(), filled};
}

Handle open_decoder(std::uint64_t file_size) {
  static std::once_flag init_once;
  std::call_once(init_once, [] { mpg123_init(); });
  int error = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &error));
  if (!handle) {
    fail(Mp3DecodeError::Kind::Corrupted,
         std::string(texts::kMp3DecoderCannotStart) + mpg123_plain_strerror(error));
  }
  mpg123_handle* mh = handle.get();
  // Float output at the stream's own rate and channel count; gapless trimming stays on.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0.0);
  // Clears the accepted formats first, so that only the float ones added in the loop remain.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (std::size_t i = 0; i < rate_count; ++i) {
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  }
  if (mpg123_open_feed(mh) != MPG123_OK) {
    fail(Mp3DecodeError::Kind::Corrupted,
         std::string(texts::kMp3DecoderCannotStart) + mpg123_strerror(mh));
  }
  // A feed has no file to measure, so mpg123 needs the size told to it to estimate the length.
  mpg123_set_filesize(mh, static_cast<off_t>(file_size));
  return handle;
}

bool feed_next_window(mpg123_handle* mh, FeedFile& file) {
  const std::span<const std::uint8_t> window = file.next();
  return !window.empty() && mpg123_feed(mh, window.data(), window.size()) == MPG123_OK;
}

}  // namespace quenbar::audio::formats::mp3
