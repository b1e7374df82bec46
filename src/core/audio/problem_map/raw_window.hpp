#pragma once

#include <cstdint>
#include <vector>

namespace quenbar::audio::problem_map {

// Statistics of one 250 ms window, gathered while frames arrive; every
// decision about them is taken at the end. Samples are clamped to -1..1.
struct RawWindow {
  std::uint64_t start_frame = 0;
  std::uint64_t frames = 0;
  std::uint64_t samples = 0;
  double peak = 0.0;
  double sum_squares = 0.0;
  // Frames in which at least one sample reaches 0.999 in magnitude.
  std::uint64_t clipped_frames = 0;
  std::vector<double> channel_sums;
  std::vector<double> channel_sum_squares;
  // Channel 0 times channel 1, summed over frames; stays 0 for mono.
  double stereo_product_sum = 0.0;

  RawWindow(std::uint64_t start, std::uint16_t channels)
      : start_frame(start), channel_sums(channels, 0.0), channel_sum_squares(channels, 0.0) {}
};

}  // namespace quenbar::audio::problem_map
