#pragma once

#include <cstdint>

#include "core/audio/formats/byte_order.hpp"
#include "core/audio/formats/chunk_walk.hpp"
#include "core/audio/formats/file_reader.hpp"

namespace quenbar::audio::formats {

// The fields of an AIFF or AIFC "COMM" chunk.
struct AiffComm {
  std::uint16_t channels = 0;
  std::uint32_t frame_count = 0;
  std::uint16_t bits_per_sample = 0;
  std::uint32_t sample_rate = 0;          // rounded to whole Hz
  ByteOrder byte_order = ByteOrder::Big;  // little only for AIFC "sowt"
};

// Reads a COMM body at the reader's position. Fails with Corrupted "AIFF COMM chunk is too
// short.", the sample-rate texts, "AIFC COMM chunk has no compression type." (AIFC only),
// or Unsupported "AIFC compression '{type}' is not supported in this stage.".
AiffComm read_aiff_comm(FileReader& reader, const Chunk& chunk, bool is_aifc);

// Where the sound data of an "SSND" chunk lies.
struct AiffSound {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
};

// Reads the offset and block size of an SSND body at the reader's position. Fails with
// Corrupted "AIFF SSND chunk is too short.", "AIFF SSND offset overflow." or "AIFF SSND
// offset exceeds chunk size.".
AiffSound read_aiff_ssnd(FileReader& reader, const Chunk& chunk);

// Bytes one frame occupies as the AIFF readers count it: channels times whole bytes per
// sample (at least one), capped at 65535.
std::uint32_t aiff_frame_bytes(std::uint16_t channels, std::uint16_t bits_per_sample);

}  // namespace quenbar::audio::formats
