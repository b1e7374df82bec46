/*
 * Measures an AIFF file by reading its layout and streaming its integer PCM frames into a
 * FramePipeline. The reader lambda runs on the pipeline's second thread while the calling thread
 * measures the blocks it fills. Read faults from either side leave through with_analysis_faults as
 * analysis errors.
 */
#include <algorithm>

#include "core/audio/analysis/analysis_faults.hpp"
#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/analysis/frame_pipeline.hpp"
#include "core/audio/analysis/pcm_frame_stream.hpp"
#include "core/audio/formats/aiff_layout.hpp"
#include "core/audio/formats/decodable_params.hpp"

namespace quenbar::audio::analysis {

metrics::AudioAnalysisResult analyze_aiff(const std::string& path, std::uint64_t file_size,
                                          const CancelFlag& cancel,
                                          const ProgressCallback& progress) {
  return with_analysis_faults([&] {
    FramePipeline pipeline(cancel, progress);
    return pipeline.run([&](FrameWriter& out) {
      using namespace formats;
      FileReader file(path);
      const auto [comm, sound] = read_aiff_layout(
          file, file_size, {"AIFF chunk size overflow.", "AIFF chunk extends beyond file size."},
          validate_decodable_aiff);
      // Comes before the return for an empty file, because run() throws a logic_error when the
      // reader ends without a shape.
      out.start(comm.sample_rate, comm.channels);
      const std::uint64_t bytes_per_sample = std::max(comm.bits_per_sample / 8, 1);
      // The smaller of what the sound data holds and what the header declares; the division drops
      // a partial last frame. 1000 bytes of 24-bit stereo, at 6 bytes a frame, give 166 frames.
      const std::uint64_t frames = std::min<std::uint64_t>(
          sound.length / (comm.channels * bytes_per_sample), comm.frame_count);
      if (frames == 0) {
        return;
      }
      if (out.cancelled()) {
        fail_cancelled();
      }
      const auto encoding = pcm_int_encoding(comm.bits_per_sample, comm.byte_order, false);
      if (!encoding) {
        fail_unsupported("PCM bit depth " + std::to_string(comm.bits_per_sample) +
                         " is not supported.");
      }
      file.seek(sound.start);
      const double total = static_cast<double>(frames);
      stream_pcm_frames(
          file, out, frames, comm.channels, *encoding, 4096,
          [&](std::uint64_t index) { return std::min(static_cast<double>(index) / total, 1.0); });
    });
  });
}

}  // namespace quenbar::audio::analysis
