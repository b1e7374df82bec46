/*
 * Describes a FLAC file from its STREAMINFO block without touching audio frames. After the marker
 * it steps from one metadata block header to the next until it finds type 0, which ends the search
 * with a result. Running out of blocks or of file is reported as corruption.
 */
#include "core/audio/decode/format_metadata.hpp"
#include "core/audio/decode/inspect_faults.hpp"
#include "core/audio/formats/byte_order.hpp"

namespace quenbar::audio::decode {

FormatMetadata parse_flac_metadata(formats::FileReader& file, std::uint64_t file_size) {
  return with_inspect_faults([&] {
    using namespace formats;
    // 42 bytes is the least that can hold the marker (4), one block header (4) and the STREAMINFO
    // body (34).
    if (file_size < 42) {
      fail_corrupted("FLAC file is too short.");
    }
    const auto marker = file.read_array<4>();
    if (std::string_view(reinterpret_cast<const char*>(marker.data()), 4) != "fLaC") {
      fail_corrupted("Expected FLAC stream marker.");
    }
    while (true) {
      const std::uint64_t position = file.position();
      if (position + 4 > file_size) {
        fail_corrupted("FLAC STREAMINFO block was not found.");
      }
      const auto header = file.read_array<4>();
      // The top bit of the first byte marks the last metadata block; the other seven bits are its
      // type.
      const bool last = (header[0] & 0x80) != 0;
      const int type = header[0] & 0x7F;
      // A 24-bit big-endian length that excludes the 4 header bytes: 00 00 22 gives 34.
      const std::uint64_t length = (static_cast<std::uint64_t>(header[1]) << 16) |
                                   (static_cast<std::uint64_t>(header[2]) << 8) | header[3];
      std::uint64_t end = 0;
      if (__builtin_add_overflow(file.position(), length, &end)) {
        fail_corrupted("FLAC metadata block size overflow.");
      }
      if (end > file_size) {
        fail_corrupted("FLAC metadata block extends beyond file size.");
      }
      if (type == 0) {
        if (length != 34) {
          fail_corrupted("FLAC STREAMINFO block has invalid length.");
        }
        const auto body = file.read_array<34>();
        // These 8 bytes pack, from the top, 20 bits of sample rate, 3 of channels less one, 5 of
        // bits per sample less one and 36 of total frames. Stored values 1 and 15 thus mean 2
        // channels and 16 bits.
        const std::uint64_t word = load_u64_be(body.data() + 10);
        const auto sample_rate = static_cast<std::uint32_t>(word >> 44);
        const auto channels = static_cast<std::uint16_t>(((word >> 41) & 0x7) + 1);
        const auto bits = static_cast<std::uint16_t>(((word >> 36) & 0x1F) + 1);
        const std::uint64_t total = word & 0xFFFFFFFFFULL;
        if (sample_rate == 0) {
          fail_corrupted("FLAC STREAMINFO sample rate is zero.");
        }
        FormatMetadata metadata;
        metadata.codec = "FLAC";
        metadata.sample_rate = sample_rate;
        metadata.channels = channels;
        metadata.bit_depth = bits;
        // A total of 0 means the length is unknown, so frames and duration stay empty.
        if (total != 0) {
          metadata.sample_frames = total;
          metadata.duration_seconds = static_cast<double>(total) / sample_rate;
        }
        return metadata;
      }
      file.seek(end);
      if (last) {
        fail_corrupted("FLAC STREAMINFO block was not found.");
      }
    }
  });
}

}  // namespace quenbar::audio::decode
