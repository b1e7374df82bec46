/*
 * Turns per-frame chroma into a change curve by building prefix sums, comparing the two windows
 * that meet at each frame, then subtracting the curve's mean.
 */
#include "core/audio/musical_inspector/chord_change.hpp"

#include <cmath>

namespace quenbar::audio::musical_inspector {

std::vector<double> chord_change_curve(std::span<const FrameChroma> chroma, std::size_t window) {
  const std::size_t n = chroma.size();
  if (window == 0 || n < 2 * window + 1) {
    return {};
  }
  // Running sums of each pitch class, so every window is two subtractions.
  std::vector<std::array<double, 12>> sums(n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t pc = 0; pc < 12; ++pc) {
      sums[i + 1][pc] = sums[i][pc] + static_cast<double>(chroma[i][pc]);
    }
  }
  std::vector<double> curve(n, 0.0);
  double total = 0.0;
  // Only frames with a whole window on both sides are scored; with 17 frames and a window of 8
  // those are 8 and 9, and the rest stay 0.
  for (std::size_t i = window; i + window <= n; ++i) {
    double dot = 0.0;
    double before_norm = 0.0;
    double after_norm = 0.0;
    for (std::size_t pc = 0; pc < 12; ++pc) {
      // sums[i] leaves out frame i, so that frame belongs to the window after.
      const double before = sums[i][pc] - sums[i - window][pc];
      const double after = sums[i + window][pc] - sums[i][pc];
      dot += before * after;
      before_norm += before * before;
      after_norm += after * after;
    }
    const double norms = std::sqrt(before_norm * after_norm);
    // A window without sound on either side is no change of chord.
    curve[i] = norms > 1e-12 ? 1.0 - dot / norms : 0.0;
    total += curve[i];
  }
  // Dividing by n counts the unscored edge frames as zeros, which lowers the mean.
  const double mean = total / static_cast<double>(n);
  for (double& value : curve) {
    value = std::fmax(value - mean, 0.0);
  }
  return curve;
}

}  // namespace quenbar::audio::musical_inspector
