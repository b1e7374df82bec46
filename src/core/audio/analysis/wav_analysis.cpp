/*
 * Measures a WAV file by reading its layout, then streaming the frames of its data chunks, in the
 * order the layout lists them, into a frame pipeline. The layout has to come first, because the
 * sample rate and channel count it yields start the writer before frames are pushed. A running
 * frame count joins the chunks, so progress climbs across them as if they were one.
 */
#include <algorithm>
#include <vector>

#include "core/audio/analysis/analysis_faults.hpp"
#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/analysis/frame_pipeline.hpp"
#include "core/audio/analysis/pcm_frame_stream.hpp"
#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/wav_layout.hpp"

namespace quenbar::audio::analysis {

metrics::AudioAnalysisResult analyze_wav(const std::string& path, std::uint64_t file_size,
                                         const CancelFlag& cancel,
                                         const ProgressCallback& progress) {
  return with_analysis_faults([&] {
    FramePipeline pipeline(cancel, progress);
    return pipeline.run([&](FrameWriter& out) {
      using namespace formats;
      FileReader file(path);
      const WavLayout layout = read_wav_layout(
          file, file_size, {"WAV chunk size overflow.", "WAV chunk extends beyond file size."},
          validate_decodable_wav);
      const WavFmt& fmt = layout.fmt;
      const std::vector<Chunk>& data_chunks = layout.data_chunks;
      std::uint64_t total_bytes = 0;
      for (const Chunk& chunk : data_chunks) {
        total_bytes += chunk.size;
      }
      out.start(fmt.sample_rate, fmt.channels);
      const SampleEncoding encoding = wav_sample_encoding(fmt);
      const double denominator = static_cast<double>(std::max<std::uint64_t>(total_bytes, 1));
      std::uint64_t pushed_before = 0;  // frames of earlier chunks
      for (const Chunk& chunk : data_chunks) {
        if (chunk.size < fmt.block_align) {
          continue;
        }
        // Division drops a partial frame at the end of a chunk: 10 bytes with a block_align of 4
        // give 2 frames.
        const std::uint64_t frames = chunk.size / fmt.block_align;
        file.seek(chunk.start);
        stream_pcm_frames(file, out, frames, fmt.channels, encoding, 4096,
                          [&](std::uint64_t index) {
                            // The index counts from 0, so 1 is added for the frame just finished:
                            // 1000 earlier frames, index 4096 and a block_align of 4 give 5097 * 4
                            // = 20388 bytes done.
                            const double done =
                                static_cast<double>((pushed_before + index + 1) * fmt.block_align);
                            return std::min(done / denominator, 1.0);
                          });
        pushed_before += frames;
      }
    });
  });
}

}  // namespace quenbar::audio::analysis
