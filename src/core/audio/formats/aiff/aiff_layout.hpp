#pragma once

#include <cstdint>
#include <optional>

#include "core/audio/formats/common/byte_order.hpp"
#include "core/audio/formats/common/chunk_walk.hpp"
#include "core/audio/formats/common/file_reader.hpp"

namespace quenbar::audio::formats::aiff {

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
AiffComm read_comm(FileReader& reader, const Chunk& chunk, bool is_aifc);

// Where the sound data of an "SSND" chunk lies.
struct AiffSound {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
};

// Reads the offset and block size of an SSND body at the reader's position. Fails with
// Corrupted "AIFF SSND chunk is too short.", "AIFF SSND offset overflow." or "AIFF SSND
// offset exceeds chunk size.".
AiffSound read_ssnd(FileReader& reader, const Chunk& chunk);

// Bytes one frame occupies as the readers count it: channels times whole bytes per sample
// (at least one), capped at 65535.
std::uint32_t frame_bytes(std::uint16_t channels, std::uint16_t bits_per_sample);

// What the readers need from the file's chunk layout.
struct AiffLayout {
  AiffComm comm;                   // the last "COMM" chunk
  std::optional<AiffSound> sound;  // the last "SSND" chunk, when asked for
};

// Checks the FORM/AIFF or FORM/AIFC header at the reader's position and walks the chunks.
// Each COMM chunk is handed to check_comm as soon as it is read, so a bad one fails before
// the rest of the file is looked at; SSND chunks are read only when with_sound is set.
// Fails with Corrupted "AIFF header is too short.", "Expected FORM/AIFF or FORM/AIFC
// header.", the walk's texts, "AIFF COMM chunk was not found." or (with_sound) "AIFF SSND
// chunk was not found.".
AiffLayout read_layout(FileReader& reader, std::uint64_t file_size, bool with_sound,
                       void (*check_comm)(const AiffComm&));

// The inspection's check: no zero parameter.
void check_describable(const AiffComm& comm);

// The decoders' check: the common parameter checks, with the frame size counted above.
void check_decodable(const AiffComm& comm);

}  // namespace quenbar::audio::formats::aiff
