#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quenbar::audio::formats::flac {

// A FLAC file read through libFLAC, one decoded block at a time. Every failure (opening
// and reading the file included) throws ReadFault Corrupted with a description, except a
// path that is not a regular file when opened (ReadFault NotAFile).
class FlacStream {
 public:
  // Opens the file and reads its metadata blocks.
  explicit FlacStream(const std::string& path);
  ~FlacStream();
  FlacStream(const FlacStream&) = delete;
  FlacStream& operator=(const FlacStream&) = delete;

  [[nodiscard]] std::uint32_t sample_rate() const noexcept;
  [[nodiscard]] std::uint16_t channels() const noexcept;
  [[nodiscard]] std::uint32_t bits_per_sample() const noexcept;
  // Samples per channel the stream information announces; 0 when unknown.
  [[nodiscard]] std::uint64_t total_frames() const noexcept;

  // The next block's interleaved samples (whole frames); empty at the end of the stream.
  // Valid until the next call. When the header states the length, a stream that ends with
  // a different number of frames is corrupted.
  std::span<const std::int32_t> next_block();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quenbar::audio::formats::flac
