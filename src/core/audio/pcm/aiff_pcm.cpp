/*
 * Streams an AIFF file to two sinks: the layout is read and checked, the shape goes to start, then
 * stream_samples sends the sound data. For a file with frames, the encoding and the size cap are
 * checked before start is called, so neither can fail after a shape was given.
 */
#include <algorithm>

#include "core/audio/formats/aiff_layout.hpp"
#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/sample_encoding.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/pcm_faults.hpp"
#include "core/audio/pcm/pcm_readers.hpp"
#include "core/audio/pcm/sample_reading.hpp"

namespace quenbar::audio::pcm {

void stream_aiff_pcm(const std::string& path, std::uint64_t file_size, const PcmShapeSink& start,
                     const PcmSampleSink& samples, const PcmCancelTest& cancelled) {
  with_pcm_faults([&] {
    using namespace formats;
    FileReader file(path);
    const auto [comm, sound] = read_aiff_layout(
        file, file_size, {"AIFF chunk overflow.", "AIFF chunk extends beyond file size."},
        validate_decodable_aiff);
    // A depth under 8 bits would give 0, and the division below needs a divisor above 0.
    const std::uint64_t bytes_per_sample = std::max(comm.bits_per_sample / 8, 1);
    // The smaller of what the data holds and what the header announces: 1000 bytes of 16-bit
    // stereo hold 250 frames, so an announced 300 still gives 250.
    const std::uint64_t frames = std::min<std::uint64_t>(
        sound.length / (comm.channels * bytes_per_sample), comm.frame_count);
    // An empty file succeeds with a shape of 0 frames, before an encoding is looked up.
    if (frames == 0) {
      start(PcmShape{comm.sample_rate, comm.channels, 0});
      return;
    }
    const auto encoding = pcm_int_encoding(comm.bits_per_sample, comm.byte_order, false);
    if (!encoding) {
      fail_unsupported("PCM bit depth " + std::to_string(comm.bits_per_sample) +
                       " is not supported.");
    }
    check_decoded_size(frames * comm.channels);
    start(PcmShape{comm.sample_rate, comm.channels, frames});
    file.seek(sound.start);
    stream_samples(file, frames * comm.channels, *encoding, samples, cancelled);
  });
}

}  // namespace quenbar::audio::pcm
