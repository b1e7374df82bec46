/*
 * Describes an AIFF or AIFC file from its COMM chunk alone. The form header is read first, since
 * whether the file is AIFC decides how COMM is parsed; the chunk walk then picks out COMM and
 * passes over the rest. Failures raised on the way leave as inspection errors.
 */
#include <optional>
#include <string>

#include "core/audio/decode/format_metadata.hpp"
#include "core/audio/decode/inspect_faults.hpp"
#include "core/audio/formats/aiff_layout.hpp"

namespace quenbar::audio::decode {

FormatMetadata parse_aiff_metadata(formats::FileReader& file, std::uint64_t file_size) {
  return with_inspect_faults([&] {
    using namespace formats;
    const bool is_aifc = read_aiff_form_header(file, file_size);
    std::optional<AiffComm> comm;
    walk_chunks(file, file_size, ByteOrder::Big,
                {"AIFF chunk size overflow.", "AIFF chunk extends beyond file size."},
                [&](const Chunk& chunk) {
                  if (!chunk.is("COMM")) {
                    return;
                  }
                  const AiffComm read = read_aiff_comm(file, chunk, is_aifc);
                  // Checked here because the sample rate divides the frame count below.
                  if (read.bits_per_sample == 0 || read.channels == 0 || read.sample_rate == 0) {
                    fail_corrupted("AIFF COMM chunk contains zero audio parameters.");
                  }
                  // If the walk meets several COMM chunks, the last one read wins.
                  comm = read;
                });
    if (!comm) {
      fail_corrupted("AIFF COMM chunk was not found.");
    }
    FormatMetadata metadata;
    metadata.codec = comm->byte_order == ByteOrder::Little ? "PCM little-endian" : "PCM big-endian";
    metadata.sample_frames = comm->frame_count;
    // For example, 88200 frames at 44100 Hz last 2.0 seconds.
    metadata.duration_seconds = static_cast<double>(comm->frame_count) / comm->sample_rate;
    metadata.sample_rate = comm->sample_rate;
    metadata.channels = comm->channels;
    metadata.bit_depth = comm->bits_per_sample;
    return metadata;
  });
}

}  // namespace quenbar::audio::decode
