#include "core/audio/playback/measure_source.hpp"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"

namespace quenbar::audio::playback {
namespace {

constexpr std::size_t kBlockFrames = 4096;

}  // namespace

PlaybackSource measure_source(pcm::PcmAudio audio) {
  PlaybackSource source;
  const std::uint32_t rate = audio.sample_rate;
  const std::uint16_t channels = audio.channels;
  const std::size_t count = audio.samples.size();
  if (rate > 0 && channels > 0 && count >= channels && count % channels == 0) {
    metrics::AnalysisAccumulator accumulator(rate, channels);
    // Widened a block of frames at a time into one reusable buffer; the accumulator measures
    // them exactly as if they were pushed one by one.
    std::vector<double> block(kBlockFrames * channels);
    for (std::size_t start = 0; start < count; start += block.size()) {
      const std::size_t length = std::min(block.size(), count - start);
      for (std::size_t i = 0; i < length; ++i) {
        block[i] = static_cast<double>(audio.samples[start + i]);
      }
      accumulator.push_frames(std::span<const double>(block.data(), length));
    }
    const metrics::AudioAnalysisResult result = std::move(accumulator).finish();
    source.integrated_lufs = result.integrated_lufs;
    source.loudness_range_lu = result.loudness_range_lu;
    source.stereo_correlation = result.stereo_correlation;
    source.sample_peak = result.sample_peak;
    source.rms_dbfs = result.rms_dbfs;
    source.true_peak_dbtp = result.true_peak_dbtp;
  }
  if (rate > 0 && channels > 0) {
    source.duration_seconds = static_cast<double>(count / channels) / static_cast<double>(rate);
  }
  source.decoded_path = std::move(audio.path);
  source.samples = std::move(audio.samples);
  source.sample_rate = rate;
  source.channels = channels;
  return source;
}

}  // namespace quenbar::audio::playback
