#pragma once

#include <mpg123.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/audio/formats/mp3/mp3_audio.hpp"

// What the MP3 decoder and the frame-header scan share: the file fed a window at a time and
// the decoder handle.
namespace quenbar::audio::formats::mp3 {

[[noreturn]] void fail(Mp3DecodeError::Kind kind, const std::string& message);

// The file handed to the decoder's feed a window at a time, so memory stays at one window
// whatever the file's length.
class FeedFile {
 public:
  explicit FeedFile(const std::string& path);
  ~FeedFile();
  FeedFile(const FeedFile&) = delete;
  FeedFile& operator=(const FeedFile&) = delete;

  // The size the file had when opened.
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // Bytes handed out so far.
  [[nodiscard]] std::uint64_t consumed() const { return consumed_; }

  // Reads the first window ahead, for the first next() to hand out, and answers its size; an
  // empty file holds no MP3 stream.
  std::size_t read_first_window();

  // The next window, full unless the file ends within it; empty at the end.
  std::span<const std::uint8_t> next();

 private:
  int fd_ = -1;
  std::span<const std::uint8_t> held_;
  std::uint64_t size_ = 0;
  std::uint64_t consumed_ = 0;
  std::vector<std::uint8_t> window_;
};

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A feed decoder with float output at the stream's own rate and channel count.
Handle open_decoder(std::uint64_t file_size);

// Hands the decoder the file's next window; false at the end of the file or when the decoder
// takes no more.
bool feed_next_window(mpg123_handle* mh, FeedFile& file);

}  // namespace quenbar::audio::formats::mp3
