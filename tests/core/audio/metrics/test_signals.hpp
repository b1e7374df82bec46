/*
 * Turns formulas into test sound and runs it through an AnalysisAccumulator. A SampleFn gives the
 * value for a frame and channel, interleaved() lays those values out frame by frame, accumulate()
 * feeds them in one frame at a time, and analyse() finishes the stream. Callers that need the
 * accumulator itself can stop at accumulate().
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"

namespace quenbar::audio::metrics::testing {

// sample(frame, channel) -> value
using SampleFn = std::function<double(std::size_t, std::size_t)>;

inline std::vector<double> interleaved(std::size_t frames, std::size_t channels,
                                       const SampleFn& sample) {
  std::vector<double> out(frames * channels);
  for (std::size_t f = 0; f < frames; ++f) {
    for (std::size_t c = 0; c < channels; ++c) {
      out[f * channels + c] = sample(f, c);
    }
  }
  return out;
}

inline SampleFn sine(double frequency, double amplitude, std::uint32_t rate,
                     double phase_degrees = 0.0) {
  // Captures by copy, so the function stays valid after this call returns. The channel is ignored,
  // which gives every channel the same tone.
  return [=](std::size_t f, std::size_t) {
    return amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(f) /
                                    static_cast<double>(rate) +
                                phase_degrees * std::numbers::pi / 180.0);
  };
}

// Deterministic noise in -1..1 (a 64-bit linear congruential generator).
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps the top 53 bits, which a double holds exactly. Dividing by 2^52 gives 0 to
    // just under 2, so the result can be -1 but never 1.
    return static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0;
  }

 private:
  std::uint64_t state_;
};

inline AnalysisAccumulator accumulate(std::uint32_t rate, std::uint16_t channels,
                                      const std::vector<double>& samples) {
  AnalysisAccumulator accumulator(rate, channels);
  // A trailing partial frame is dropped: 5 samples in stereo push 2 frames.
  for (std::size_t i = 0; i + channels <= samples.size(); i += channels) {
    accumulator.push_frame(std::span<const double>(samples.data() + i, channels));
  }
  return accumulator;
}

inline AudioAnalysisResult analyse(std::uint32_t rate, std::uint16_t channels,
                                   const std::vector<double>& samples) {
  return accumulate(rate, channels, samples).finish();
}

inline AudioAnalysisResult analyse(std::uint32_t rate, std::uint16_t channels, std::size_t frames,
                                   const SampleFn& sample) {
  return analyse(rate, channels, interleaved(frames, channels, sample));
}

}  // namespace quenbar::audio::metrics::testing
