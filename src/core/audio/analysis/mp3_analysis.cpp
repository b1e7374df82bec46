#include <algorithm>
#include <cstring>

#include "core/audio/analysis/analysis_faults.hpp"
#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/analysis/frame_pipeline.hpp"
#include "core/audio/metrics/finite_sample.hpp"
#include "core/audio/mp3/decode_mp3_file.hpp"

namespace quenbar::audio::analysis {

// The MP3 decoder runs on the reading thread and hands each decoded frame straight to the
// measuring thread, so decoding and measuring overlap; the decoded samples are not kept.
metrics::AudioAnalysisResult analyze_mp3(const std::string& path, const CancelFlag& cancel,
                                         const ProgressCallback& progress) {
  return with_analysis_faults([&] {
    FramePipeline pipeline(cancel, progress);
    return pipeline.run([&](FrameWriter& out) {
      bool started = false;
      std::uint16_t channels = 0;
      double decoded_fraction = 0.0;
      mp3::Mp3DecodeOptions options;
      options.keep_samples = false;
      options.frame_sink = [&](std::span<const float> samples, std::uint32_t rate,
                               std::uint16_t frame_channels) {
        if (!started) {
          started = true;
          channels = frame_channels;
          out.start(rate, frame_channels);
        }
        std::size_t frames = samples.size() / channels;
        const float* in = samples.data();
        while (frames > 0) {
          const std::size_t n = std::min(frames, out.room());
          // The engine is never handed a value that is not a number.
          std::transform(in, in + n * channels, out.tail(), [](float sample) {
            return metrics::finite_sample(static_cast<double>(sample));
          });
          out.advance(n);
          in += n * channels;
          frames -= n;
        }
        out.mark(decoded_fraction * 0.75);
      };
      mp3::decode_mp3_file(
          path, [&] { return cancel.load(std::memory_order_relaxed); },
          [&](double fraction) { decoded_fraction = fraction; }, options);
    });
  });
}

}  // namespace quenbar::audio::analysis
