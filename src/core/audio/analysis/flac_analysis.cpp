#include <algorithm>

#include "core/audio/analysis/analysis_faults.hpp"
#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/analysis/frame_pipeline.hpp"
#include "core/audio/formats/decodable_params.hpp"
#include "core/audio/formats/flac_stream.hpp"

namespace quenbar::audio::analysis {

metrics::AudioAnalysisResult analyze_flac(const std::string& path, const CancelFlag& cancel,
                                          const ProgressCallback& progress) {
  return with_analysis_faults([&] {
    FramePipeline pipeline(cancel, progress);
    return pipeline.run([&](FrameWriter& out) {
      using namespace formats;
      FlacStream stream(path);
      const std::uint16_t channels = stream.channels();
      const std::uint32_t bits = stream.bits_per_sample();
      validate_audio_params(channels, stream.sample_rate(), bits,
                            std::min<std::uint32_t>(channels * std::max(bits / 8, 1u), 65535));
      out.start(stream.sample_rate(), channels);
      if (bits > 32) {
        fail_unsupported("Bit depth " + std::to_string(bits) +
                         " is not supported for signed integer scaling.");
      }
      const double scale = 1.0 / static_cast<double>(1ULL << (bits - 1));
      // Progress only when the stream information gives the length: after every 16384th
      // sample pulled, once the frame holding it has been measured.
      constexpr std::uint64_t kEvery = 16384;
      const bool known_total = stream.total_frames() != 0;
      const double denominator =
          static_cast<double>(std::max<std::uint64_t>(stream.total_frames() * channels, 1));
      std::uint64_t pulled = 0;
      for (auto block = stream.next_block(); !block.empty(); block = stream.next_block()) {
        // The decoder delivers whole frames.
        const std::int32_t* source = block.data();
        std::size_t frames = block.size() / channels;
        while (frames > 0) {
          const std::size_t n = std::min(frames, out.room());
          // A cancel is looked at once a run: the loop itself then converts several
          // samples at a time.
          if (cancel.load(std::memory_order_relaxed)) {
            fail_cancelled();
          }
          double* target = out.tail();
          for (std::size_t i = 0; i < n * channels; ++i) {
            target[i] = std::clamp(source[i] * scale, -1.0, 1.0);
          }
          // Hand the frames over in pieces that end at each progress point.
          std::size_t written = 0;
          while (written < n) {
            const std::uint64_t next_point = (pulled / kEvery + 1) * kEvery;  // a sample count
            const std::uint64_t point_frame = (next_point - 1) / channels;    // frame holding it
            const std::uint64_t first_frame = pulled / channels;
            if (known_total && point_frame < first_frame + (n - written)) {
              const auto piece = static_cast<std::size_t>(point_frame - first_frame + 1);
              out.advance(piece);
              written += piece;
              pulled += piece * channels;
              out.mark(std::min(static_cast<double>(next_point) / denominator, 1.0));
            } else {
              out.advance(n - written);
              pulled += (n - written) * channels;
              written = n;
            }
          }
          source += n * channels;
          frames -= n;
        }
      }
      if (pulled % channels != 0) {
        fail_corrupted("FLAC sample count is not aligned to channel count.");
      }
    });
  });
}

}  // namespace quenbar::audio::analysis
