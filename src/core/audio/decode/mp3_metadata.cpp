/*
 * Describes an MP3 by its counted frames, taken from a quick scan when that gives an answer and
 * otherwise from a full decode that keeps no samples.
 */
#include "core/audio/decode/format_metadata.hpp"
#include "core/audio/decode/inspect_faults.hpp"
#include "core/audio/mp3/decode_mp3_file.hpp"

namespace quenbar::audio::decode {

FormatMetadata parse_mp3_metadata(const std::string& path) {
  const mp3::Mp3Audio audio = with_inspect_faults([&] {
    // Counting from the frame headers is far quicker; only streams it cannot answer
    // for exactly are decoded.
    if (auto scanned = mp3::scan_mp3_file(path)) {
      return std::move(*scanned);
    }
    mp3::Mp3DecodeOptions options;
    options.keep_samples = false;
    return mp3::decode_mp3_file(path, {}, {}, options);
  });
  // sample_count covers all channels together, so 2304 samples in stereo are 1152 frames. Zero
  // channels give 0 frames instead of a division by zero.
  const std::uint64_t frames = audio.channels == 0 ? 0 : audio.sample_count / audio.channels;
  FormatMetadata metadata;
  metadata.codec =
      audio.bitrate ? "MP3 (" + std::to_string(*audio.bitrate) + " kbps)" : std::string("MP3");
  metadata.sample_frames = frames;
  metadata.duration_seconds =
      audio.sample_rate == 0 ? 0.0 : static_cast<double>(frames) / audio.sample_rate;
  metadata.sample_rate = audio.sample_rate;
  // The bit depth is left empty.
  metadata.channels = audio.channels;
  return metadata;
}

}  // namespace quenbar::audio::decode
