/*
 * Describes a WAV file from its chunk layout, without decoding samples. The check handed to the
 * layout reader rejects formats the inspection cannot describe, and the code after it relies on
 * that check for its divisions and for naming the codec.
 */
#include <string>

#include "core/audio/decode/format_metadata.hpp"
#include "core/audio/decode/inspect_faults.hpp"
#include "core/audio/formats/wav_layout.hpp"

namespace quenbar::audio::decode {

FormatMetadata parse_wav_metadata(formats::FileReader& file, std::uint64_t file_size) {
  return with_inspect_faults([&] {
    using namespace formats;
    const WavLayout layout = read_wav_layout(
        file, file_size, {"WAV chunk size overflow.", "WAV chunk extends beyond file size."},
        [](const WavFmt& read) {
          // The block size and the sample rate are divisors below, so zeros must be refused here.
          if (read.channels == 0 || read.sample_rate == 0 || read.block_align == 0) {
            fail_corrupted("WAV fmt chunk contains zero audio parameters.");
          }
          if (read.format_code != kWavFormatPcm && read.format_code != kWavFormatFloat) {
            fail_unsupported("WAV format code " + std::to_string(read.format_code) +
                             " is not supported in this stage.");
          }
        });
    const WavFmt& fmt = layout.fmt;
    // Only the last data chunk counts towards the inspected length.
    const std::uint64_t frames = layout.data_chunks.back().size / fmt.block_align;
    FormatMetadata metadata;
    // The check above lets only two format codes through, so whatever is not PCM is float.
    metadata.codec = fmt.format_code == kWavFormatPcm ? "PCM integer" : "IEEE float";
    metadata.sample_frames = frames;
    // For example, 192000 bytes with a block_align of 4 are 48000 frames, or 1.0 second at 48000
    // Hz.
    metadata.duration_seconds = static_cast<double>(frames) / fmt.sample_rate;
    metadata.sample_rate = fmt.sample_rate;
    metadata.channels = fmt.channels;
    metadata.bit_depth = fmt.bits_per_sample;
    return metadata;
  });
}

}  // namespace quenbar::audio::decode
