/*
 * Streams a WAV file whose audio may lie in several data chunks, joined into one run of samples. A
 * first pass over the chunks adds up their frames for the size check and the shape; a second seeks
 * to each chunk and streams it.
 */
#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/sample_encoding.hpp"
#include "core/audio/formats/wav_layout.hpp"
#include "core/audio/pcm/decoded_size_cap.hpp"
#include "core/audio/pcm/pcm_faults.hpp"
#include "core/audio/pcm/pcm_readers.hpp"
#include "core/audio/pcm/sample_reading.hpp"

namespace quenbar::audio::pcm {

void stream_wav_pcm(const std::string& path, std::uint64_t file_size, const PcmShapeSink& start,
                    const PcmSampleSink& samples, const PcmCancelTest& cancelled) {
  with_pcm_faults([&] {
    using namespace formats;
    FileReader file(path);
    const WavLayout layout = read_wav_layout(
        file, file_size, {"WAV chunk overflow.", "WAV chunk extends beyond file size."},
        validate_decodable_wav);
    const WavFmt& fmt = layout.fmt;
    // Chunks lie inside the file, so this never exceeds what the file can hold.
    std::uint64_t total_frames = 0;
    for (const Chunk& chunk : layout.data_chunks) {
      // Divided chunk by chunk, so a partial frame at a chunk's end is dropped: with 4-byte
      // frames, chunks of 10 and 6 bytes give 2 + 1 = 3 frames, not 4.
      total_frames += chunk.size / fmt.block_align;
    }
    check_decoded_size(total_frames * fmt.channels);
    start(PcmShape{fmt.sample_rate, fmt.channels, total_frames});
    const SampleEncoding encoding = wav_sample_encoding(fmt);
    for (const Chunk& chunk : layout.data_chunks) {
      // Must match the division in the first pass, or the samples sent would differ from the
      // announced frames.
      const std::uint64_t frames = chunk.size / fmt.block_align;
      file.seek(chunk.start);
      stream_samples(file, frames * fmt.channels, encoding, samples, cancelled);
    }
  });
}

}  // namespace quenbar::audio::pcm
