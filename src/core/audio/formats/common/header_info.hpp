#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quenbar::audio::formats {

// What an inspection learns of a file from its format: the members of the file-info record
// that depend on the format.
struct HeaderInfo {
  std::string codec;
  std::optional<double> duration_seconds;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::uint16_t> bit_depth;
  std::optional<std::uint64_t> sample_frames;
};

}  // namespace quenbar::audio::formats
