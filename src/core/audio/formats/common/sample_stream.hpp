#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quenbar::audio::formats {

// What a decoding reader knows of its stream before the first sample.
struct StreamShape {
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  // The frames the stream gives, when known before decoding: it then gives exactly this
  // many or fails.
  std::optional<std::uint64_t> frames;
};

// How a stream is opened.
struct StreamOptions {
  // Tell the length in the shape even where only one more pass over the file can (MP3:
  // its frame headers are counted first).
  bool count_frames = false;
};

// One file's samples, pulled a run of whole frames at a time once the reader has checked
// everything a decode needs. Integer samples are divided by their full scale, FLAC and MP3
// samples lie in [-1, 1], and no sample is anything but a number: NaN reads as silence and
// infinity as full scale (for 32-bit floats, after narrowing). Failures throw ReadFault.
class SampleStream {
 public:
  virtual ~SampleStream() = default;
  SampleStream(const SampleStream&) = delete;
  SampleStream& operator=(const SampleStream&) = delete;

  [[nodiscard]] const StreamShape& shape() const noexcept { return shape_; }

  // Writes up to max_frames (at least 1) interleaved frames at out and answers how many;
  // 0 once the stream has ended.
  virtual std::size_t read(double* out, std::size_t max_frames) = 0;
  virtual std::size_t read(float* out, std::size_t max_frames) = 0;

  // The analysis's progress, 0 to 1, when the last read ended at one of the format's
  // progress points; nothing otherwise.
  [[nodiscard]] std::optional<double> progress_mark() const noexcept { return mark_; }

 protected:
  explicit SampleStream(const StreamShape& shape) : shape_(shape) {}

  StreamShape shape_;
  std::optional<double> mark_;
};

// A reader's stream: both read overloads go to the one template `Derived::read_into(Out*,
// std::size_t)`, which may stay private when Derived befriends this class.
template <class Derived>
class DecodingStream : public SampleStream {
 public:
  std::size_t read(double* out, std::size_t max_frames) final {
    return static_cast<Derived*>(this)->read_into(out, max_frames);
  }
  std::size_t read(float* out, std::size_t max_frames) final {
    return static_cast<Derived*>(this)->read_into(out, max_frames);
  }

 protected:
  explicit DecodingStream(const StreamShape& shape) : SampleStream(shape) {}
};

}  // namespace quenbar::audio::formats
