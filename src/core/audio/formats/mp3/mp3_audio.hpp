#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/formats/common/read_fault.hpp"

namespace quenbar::audio::formats::mp3 {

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

// Why an MP3 decode failed: a read fault (Cancelled, Corrupted, Unsupported, Io or NotAFile)
// with no display text of its own; each caller words it in its own family's error type,
// keeping the message.
class Mp3DecodeError : public ReadFault {
 public:
  using ReadFault::ReadFault;
};

}  // namespace quenbar::audio::formats::mp3
