#pragma once

#include <cstdint>

#include "core/audio/formats/chunk_walk.hpp"
#include "core/audio/formats/file_reader.hpp"

namespace quenbar::audio::formats {

inline constexpr std::uint16_t kWavFormatPcm = 1;
inline constexpr std::uint16_t kWavFormatFloat = 3;

// The fields of a WAV "fmt " chunk that the readers use.
struct WavFmt {
  std::uint16_t format_code = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
};

// Reads the first 16 bytes of a "fmt " body at the reader's position. A chunk shorter than
// that fails with Corrupted "WAV fmt chunk is too short.".
WavFmt read_wav_fmt(FileReader& reader, const Chunk& chunk);

}  // namespace quenbar::audio::formats
