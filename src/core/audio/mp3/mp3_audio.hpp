#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quenbar::audio::mp3 {

// A decoded MP3 file.
struct Mp3Audio {
  std::string path;
  // Interleaved samples clamped to [-1, 1]; left empty when the caller asked only to count.
  std::vector<float> samples;
  // Samples decoded (all channels), whether kept or not.
  std::uint64_t sample_count = 0;
  // Kilobits per second of the first frame that reported one.
  std::optional<std::uint32_t> bitrate;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
};

enum class Mp3DecodeErrorKind { Cancelled, Corrupted, Unsupported, Io, NotAFile };

// Why an MP3 decode failed. It has no display text of its own: each caller words it in its
// own error type, keeping the message of Corrupted and Unsupported.
class Mp3DecodeError : public std::runtime_error {
 public:
  using Kind = Mp3DecodeErrorKind;

  Mp3DecodeError(Kind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  // The message (Corrupted, Unsupported), the system's error text (Io) or the path
  // (NotAFile).
  [[nodiscard]] std::string message() const { return what(); }

 private:
  Kind kind_;
};

}  // namespace quenbar::audio::mp3
