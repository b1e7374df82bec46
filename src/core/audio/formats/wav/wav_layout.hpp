#pragma once

#include <cstdint>
#include <vector>

#include "core/audio/formats/common/chunk_walk.hpp"
#include "core/audio/formats/common/file_reader.hpp"
#include "core/audio/formats/common/sample_encoding.hpp"

namespace quenbar::audio::formats::wav {

inline constexpr std::uint16_t kFormatPcm = 1;
inline constexpr std::uint16_t kFormatFloat = 3;

// The fields of a "fmt " chunk that the readers use.
struct WavFmt {
  std::uint16_t format_code = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
};

// Reads the first 16 bytes of a "fmt " body at the reader's position. A chunk shorter than
// that fails with Corrupted "WAV fmt chunk is too short.".
WavFmt read_fmt(FileReader& reader, const Chunk& chunk);

// What the readers need from the file's chunk layout.
struct WavLayout {
  WavFmt fmt;                      // the last "fmt " chunk
  std::vector<Chunk> data_chunks;  // every "data" chunk, in file order; never empty
};

// Checks the RIFF/WAVE header at the reader's position and walks the chunks. Each "fmt "
// chunk is handed to check_fmt as soon as it is read, so a bad one fails before the rest of
// the file is looked at. Fails with Corrupted "WAV header is too short.", "Expected
// RIFF/WAVE header.", the walk's texts, "WAV fmt chunk was not found." or "WAV data chunk
// was not found.".
WavLayout read_layout(FileReader& reader, std::uint64_t file_size,
                      void (*check_fmt)(const WavFmt&));

// The inspection's check: no zero parameter and a PCM or float format code.
void check_describable(const WavFmt& fmt);

// The decoders' check: the common parameter checks, integer PCM of 8, 16, 24 or 32 bits or
// IEEE float of 32 or 64 bits, and a block align of one sample per channel, since samples
// are read back to back.
void check_decodable(const WavFmt& fmt);

// The encoding of one sample of a decodable format.
SampleEncoding sample_encoding(const WavFmt& fmt);

}  // namespace quenbar::audio::formats::wav
