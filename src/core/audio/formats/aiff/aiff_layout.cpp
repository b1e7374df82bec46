/*
 * Reads the structure of an AIFF or AIFC file: the form header, then the chunks, keeping the COMM
 * parameters and, on request, where the sound data lies. The form type is settled first because it
 * decides whether COMM must carry a compression type. Callers choose how strict to be by passing a
 * check that runs on each COMM chunk as it is read. No samples are read here.
 */
#include "core/audio/formats/aiff/aiff_layout.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/audio/formats/aiff/extended_sample_rate.hpp"
#include "core/audio/formats/common/audio_params.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/formats/common/text.hpp"

namespace quenbar::audio::formats::aiff {
namespace {

// Tells whether the file is AIFC.
bool read_form_header(FileReader& reader, std::uint64_t file_size) {
  if (file_size < 12) {
    fail_corrupted(texts::kAiffHeaderTooShort);
  }
  const auto header = reader.read_array<12>();
  const std::string_view h(reinterpret_cast<const char*>(header.data()), header.size());
  // The form type sits at bytes 8 to 11; the size field at bytes 4 to 7 is not checked.
  const std::string_view form = h.substr(8, 4);
  if (h.substr(0, 4) != "FORM" || (form != "AIFF" && form != "AIFC")) {
    fail_corrupted(texts::kAiffHeaderExpected);
  }
  return form == "AIFC";
}

}  // namespace

// Expects the reader at the start of the chunk's body. The 18 fixed bytes are channels (2), frame
// count (4), bits per sample (2) and a 10-byte extended-precision sample rate.
AiffComm read_comm(FileReader& reader, const Chunk& chunk, bool is_aifc) {
  if (chunk.size < 18) {
    fail_corrupted(texts::kAiffCommTooShort);
  }
  const auto b = reader.read_array<18>();
  AiffComm comm;
  comm.channels = load_u16(b.data(), ByteOrder::Big);
  comm.frame_count = load_u32(b.data() + 2, ByteOrder::Big);
  comm.bits_per_sample = load_u16(b.data() + 6, ByteOrder::Big);
  std::array<std::uint8_t, 10> rate{};
  std::copy(b.begin() + 8, b.end(), rate.begin());
  comm.sample_rate = parse_extended_sample_rate(rate);
  if (is_aifc) {
    // The 4-byte compression type follows the fixed part, hence 18 + 4 = 22.
    if (chunk.size < 22) {
      fail_corrupted(texts::kAifcNoCompressionType);
    }
    const auto type = reader.read_array<4>();
    const std::string_view raw(reinterpret_cast<const char*>(type.data()), type.size());
    // "sowt" is uncompressed PCM with little-endian samples; "NONE" keeps the default byte order.
    if (raw == "sowt") {
      comm.byte_order = ByteOrder::Little;
    } else if (raw != "NONE") {
      fail_unsupported(texts::aifc_compression_unsupported(to_utf8_lossy(raw)));
    }
  }
  return comm;
}

AiffSound read_ssnd(FileReader& reader, const Chunk& chunk) {
  if (chunk.size < 8) {
    fail_corrupted(texts::kAiffSsndTooShort);
  }
  const auto b = reader.read_array<8>();
  const std::uint32_t offset = load_u32(b.data(), ByteOrder::Big);
  // Bytes 4 to 7 hold the block size, which nothing needs.
  AiffSound sound;
  // The reader now stands just past the 8 bytes read, and the offset counts from there to the
  // first sample.
  if (__builtin_add_overflow(reader.position(), static_cast<std::uint64_t>(offset), &sound.start)) {
    fail_corrupted(texts::kAiffSsndOffsetOverflow);
  }
  // Widened to 64 bits so that adding 8 cannot wrap. It also keeps the subtraction below from
  // going under zero.
  if (static_cast<std::uint64_t>(offset) + 8 > chunk.size) {
    fail_corrupted(texts::kAiffSsndOffsetBeyondChunk);
  }
  // For example, a chunk of 1008 bytes with an offset of 16 leaves 984 bytes of sound.
  sound.length = chunk.size - 8 - static_cast<std::uint64_t>(offset);
  return sound;
}

// Works out the size of one frame, as COMM does not store it: 2 channels of 24 bits give 2 * 3 = 6
// bytes. Depths below 8 bits count as one byte, and the result is capped at 65535.
std::uint32_t frame_bytes(std::uint16_t channels, std::uint16_t bits_per_sample) {
  const std::uint32_t bytes_per_sample = std::max<std::uint32_t>(bits_per_sample / 8u, 1u);
  return std::min<std::uint32_t>(channels * bytes_per_sample, 65535u);
}

// Without with_sound, SSND chunks are passed over and the returned sound is empty, so a file
// lacking one is still accepted.
AiffLayout read_layout(FileReader& reader, std::uint64_t file_size, bool with_sound,
                       void (*check_comm)(const AiffComm&)) {
  const bool is_aifc = read_form_header(reader, file_size);
  std::optional<AiffComm> comm;
  std::optional<AiffSound> sound;
  walk_chunks(reader, file_size, ByteOrder::Big,
              {texts::kAiffChunkOverflow, texts::kAiffChunkBeyondEnd}, [&](const Chunk& chunk) {
                if (with_sound && chunk.is("SSND")) {
                  sound = read_ssnd(reader, chunk);
                } else if (chunk.is("COMM")) {
                  const AiffComm read = read_comm(reader, chunk, is_aifc);
                  // Runs before the chunk is stored, so a COMM chunk that fails the check ends the
                  // walk at once, even if another follows.
                  check_comm(read);
                  comm = read;
                }
              });
  if (!comm) {
    fail_corrupted(texts::kAiffCommMissing);
  }
  if (with_sound && !sound) {
    fail_corrupted(texts::kAiffSsndMissing);
  }
  return {*comm, sound};
}

// The looser of the two checks: it refuses only zeros, so a file can be described even when its
// parameters could not be decoded.
void check_describable(const AiffComm& comm) {
  if (comm.bits_per_sample == 0 || comm.channels == 0 || comm.sample_rate == 0) {
    fail_corrupted(texts::kAiffCommZeroParams);
  }
}

// The stricter check, which also passes on the computed frame size.
void check_decodable(const AiffComm& comm) {
  validate_audio_params(comm.channels, comm.sample_rate, comm.bits_per_sample,
                        frame_bytes(comm.channels, comm.bits_per_sample));
}

}  // namespace quenbar::audio::formats::aiff
