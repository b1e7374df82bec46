/*
 * Gathers float samples into blocks of doubles for an accumulator that measures levels. push hands
 * a block over each time it is full; finish passes on the unfilled rest and closes the
 * measurement, so it comes last.
 */
#include "core/audio/playback/level_feed.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "core/audio/metrics/finite_sample.hpp"

namespace quenbar::audio::playback {

// block_ is sized from block_samples_, so the two members must stay declared in that order.
LevelFeed::LevelFeed(std::uint32_t rate, std::uint16_t channels)
    : accumulator_(rate, channels, metrics::MeasurementScope::levels_only),
      block_samples_(metrics::AnalysisAccumulator::block_frames_for(channels) * channels),
      block_(std::max<std::size_t>(block_samples_, 1)) {}

void LevelFeed::push(const float* samples, std::size_t count) {
  // With 0 channels a block holds no samples, and the loop below would never reduce count.
  if (block_samples_ == 0) {
    return;
  }
  while (count > 0) {
    const std::size_t n = std::min(count, block_samples_ - filled_);
    double* out = block_.data() + filled_;
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = metrics::finite_sample(static_cast<double>(samples[i]));
    }
    filled_ += n;
    samples += n;
    count -= n;
    if (filled_ == block_samples_) {
      // Whole and finite: taken without copying, leaving a free buffer in its place.
      accumulator_.push_block(block_);
      // The buffer left by push_block may have another size, and the next round writes by index.
      block_.resize(block_samples_);
      filled_ = 0;
    }
  }
}

metrics::AudioAnalysisResult LevelFeed::finish() && {
  // Only the first filled_ values belong to the stream.
  accumulator_.push_frames(std::span<const double>(block_.data(), filled_));
  return std::move(accumulator_).finish();
}

}  // namespace quenbar::audio::playback
