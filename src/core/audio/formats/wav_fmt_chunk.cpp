/*
 * Decodes the fixed 16-byte start of a WAV "fmt " chunk into a WavFmt, leaving the judgement of
 * its values to the caller.
 */
#include "core/audio/formats/wav_fmt_chunk.hpp"

#include "core/audio/formats/byte_order.hpp"
#include "core/audio/formats/read_fault.hpp"

namespace quenbar::audio::formats {

WavFmt read_wav_fmt(FileReader& reader, const Chunk& chunk) {
  // Tested before the read, which would otherwise run past the chunk into whatever follows it.
  if (chunk.size < 16) {
    fail_corrupted("WAV fmt chunk is too short.");
  }
  const auto b = reader.read_array<16>();
  WavFmt fmt;
  fmt.format_code = load_u16(b.data(), ByteOrder::Little);
  fmt.channels = load_u16(b.data() + 2, ByteOrder::Little);
  fmt.sample_rate = load_u32(b.data() + 4, ByteOrder::Little);
  // Bytes 8 to 11 hold the byte rate, which nothing needs.
  fmt.block_align = load_u16(b.data() + 12, ByteOrder::Little);
  fmt.bits_per_sample = load_u16(b.data() + 14, ByteOrder::Little);
  return fmt;
}

}  // namespace quenbar::audio::formats
