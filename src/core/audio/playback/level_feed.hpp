#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/metrics/audio_analysis_result.hpp"

namespace quenbar::audio::playback {

// Measures the levels the player keeps from decoded float samples: widens them straight into
// whole blocks of the engine's size, non-finite samples mapped as the engine maps them, and
// hands each block over without a second copy. The same bits as pushing the samples widened.
class LevelFeed {
 public:
  LevelFeed(std::uint32_t rate, std::uint16_t channels);

  // The next samples of the stream, in any pieces (frames may be split between calls).
  void push(const float* samples, std::size_t count);

  // Measures what is still waiting; a trailing partial frame is ignored.
  metrics::AudioAnalysisResult finish() &&;

 private:
  metrics::AnalysisAccumulator accumulator_;
  std::size_t block_samples_;
  std::vector<double> block_;
  std::size_t filled_ = 0;
};

}  // namespace quenbar::audio::playback
