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

bool measurable(std::uint32_t rate, std::uint16_t channels, std::size_t samples) {
  return rate > 0 && channels > 0 && samples >= channels && samples % channels == 0;
}

PlaybackSource measure_source(pcm::PcmAudio audio) {
  std::optional<metrics::AudioAnalysisResult> measured;
  const std::uint16_t channels = audio.channels;
  const std::size_t count = audio.samples.size();
  if (measurable(audio.sample_rate, channels, count)) {
    metrics::AnalysisAccumulator accumulator(audio.sample_rate, channels,
                                             metrics::MeasurementScope::levels_only);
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
    measured = std::move(accumulator).finish();
  }
  return finish_source(std::move(audio), measured);
}

PlaybackSource finish_source(pcm::PcmAudio audio,
                             const std::optional<metrics::AudioAnalysisResult>& measured) {
  PlaybackSource source;
  const std::uint32_t rate = audio.sample_rate;
  const std::uint16_t channels = audio.channels;
  const std::size_t count = audio.samples.size();
  if (measured) {
    source.integrated_lufs = measured->integrated_lufs;
    source.loudness_range_lu = measured->loudness_range_lu;
    source.stereo_correlation = measured->stereo_correlation;
    source.sample_peak = measured->sample_peak;
    source.rms_dbfs = measured->rms_dbfs;
    source.true_peak_dbtp = measured->true_peak_dbtp;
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
