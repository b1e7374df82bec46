/*
 * Turns decoded PCM into the source a slot plays, with its levels filled in where they can be
 * measured. The samples go through a level feed first and are then moved, not copied, into the
 * source. The two halves are separate so that the building step also accepts a measurement made
 * elsewhere.
 */
#include "core/audio/playback/measure_source.hpp"

#include <utility>

#include "core/audio/playback/level_feed.hpp"

namespace quenbar::audio::playback {

bool measurable(std::uint32_t rate, std::uint16_t channels, std::size_t samples) {
  // The channel test comes before the modulo, which would otherwise divide by zero. Seven samples
  // on two channels fail, six pass as three frames.
  return rate > 0 && channels > 0 && samples >= channels && samples % channels == 0;
}

PlaybackSource measure_source(pcm::PcmAudio audio) {
  std::optional<metrics::AudioAnalysisResult> measured;
  const std::uint16_t channels = audio.channels;
  const std::size_t count = audio.samples.size();
  if (measurable(audio.sample_rate, channels, count)) {
    LevelFeed feed(audio.sample_rate, channels);
    feed.push(audio.samples.data(), count);
    measured = std::move(feed).finish();
  }
  return finish_source(std::move(audio), measured);
}

PlaybackSource finish_source(pcm::PcmAudio audio,
                             const std::optional<metrics::AudioAnalysisResult>& measured) {
  PlaybackSource source;
  // Shape values are read before the samples are moved out below.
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
    // The integer division drops a partial frame, so 7 samples on 2 channels last 3 frames, as in
    // frames().
    source.duration_seconds = static_cast<double>(count / channels) / static_cast<double>(rate);
  }
  source.decoded_path = std::move(audio.path);
  source.samples = std::move(audio.samples);
  source.sample_rate = rate;
  source.channels = channels;
  return source;
}

}  // namespace quenbar::audio::playback
