/*
 * Parses the bodies of the COMM and SSND chunks into plain structs and computes the frame size.
 * Both parsers compare the chunk's size with what they need before reading, and both expect the
 * reader to stand at the start of the body.
 */
#include "core/audio/formats/aiff_chunks.hpp"

#include <algorithm>
#include <string>

#include "core/audio/formats/extended_sample_rate.hpp"
#include "core/audio/formats/read_fault.hpp"
#include "core/audio/formats/text.hpp"

namespace quenbar::audio::formats {

AiffComm read_aiff_comm(FileReader& reader, const Chunk& chunk, bool is_aifc) {
  if (chunk.size < 18) {
    fail_corrupted("AIFF COMM chunk is too short.");
  }
  const auto b = reader.read_array<18>();
  AiffComm comm;
  comm.channels = load_u16(b.data(), ByteOrder::Big);
  comm.frame_count = load_u32(b.data() + 2, ByteOrder::Big);
  comm.bits_per_sample = load_u16(b.data() + 6, ByteOrder::Big);
  std::array<std::uint8_t, 10> rate{};
  // The rate fills the last ten of the 18 bytes, after two for channels, four for frames and two
  // for bits.
  std::copy(b.begin() + 8, b.end(), rate.begin());
  comm.sample_rate = parse_extended_sample_rate(rate);
  // Plain AIFF has no compression field, so its byte order stays big-endian, as it does for
  // "NONE".
  if (is_aifc) {
    if (chunk.size < 22) {
      fail_corrupted("AIFC COMM chunk has no compression type.");
    }
    const auto type = reader.read_array<4>();
    const std::string_view raw(reinterpret_cast<const char*>(type.data()), type.size());
    if (raw == "sowt") {
      comm.byte_order = ByteOrder::Little;
    } else if (raw != "NONE") {
      fail_unsupported("AIFC compression '" + to_utf8_lossy(raw) +
                       "' is not supported in this stage.");
    }
  }
  return comm;
}

AiffSound read_aiff_ssnd(FileReader& reader, const Chunk& chunk) {
  if (chunk.size < 8) {
    fail_corrupted("AIFF SSND chunk is too short.");
  }
  const auto b = reader.read_array<8>();
  const std::uint32_t offset = load_u32(b.data(), ByteOrder::Big);
  // Bytes 4 to 7 hold the block size, which nothing needs.
  AiffSound sound;
  // The position is now just past the eight bytes read, and the offset counts from there.
  if (__builtin_add_overflow(reader.position(), static_cast<std::uint64_t>(offset), &sound.start)) {
    fail_corrupted("AIFF SSND offset overflow.");
  }
  // Widening first keeps an offset near 2^32 from wrapping when 8 is added. It also keeps the
  // subtraction below from going negative: size 108 with offset 20 leaves 80 bytes.
  if (static_cast<std::uint64_t>(offset) + 8 > chunk.size) {
    fail_corrupted("AIFF SSND offset exceeds chunk size.");
  }
  sound.length = chunk.size - 8 - static_cast<std::uint64_t>(offset);
  return sound;
}

std::uint32_t aiff_frame_bytes(std::uint16_t channels, std::uint16_t bits_per_sample) {
  // Partial bytes are dropped, so 12 bits count as one byte and 24-bit stereo gives 6.
  const std::uint32_t bytes_per_sample = std::max<std::uint32_t>(bits_per_sample / 8u, 1u);
  return std::min<std::uint32_t>(channels * bytes_per_sample, 65535u);
}

}  // namespace quenbar::audio::formats
