/*
 * Turns the energies of equal frames into a coarse loudness curve. Near-silent input is refused
 * first; the frames are then split into contiguous segments, averaged as energies rather than
 * decibels, and each segment is placed in time and scaled between the quietest and the loudest.
 * Levels stay unrounded until they are written out.
 */
#include "core/audio/musical_inspector/energy_profile.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

constexpr double silent_frame_db = -120.0;
constexpr double segment_floor_db = -72.0;

// Zero, negative and NaN energies all fail the test and count as silence.
double frame_level_db(double energy) {
  return energy > 0.0 ? 10.0 * std::log10(energy) : silent_frame_db;
}

}  // namespace

std::optional<EnergyProfile> build_energy_profile(std::span<const double> frame_energies,
                                                  double analyzed_seconds) {
  const std::size_t n = frame_energies.size();
  if (!(analyzed_seconds > 0.0) || n == 0) {
    return std::nullopt;
  }
  double loudest_frame = silent_frame_db;
  for (const double energy : frame_energies) {
    loudest_frame = std::fmax(loudest_frame, frame_level_db(energy));
  }
  if (loudest_frame < -80.0) {
    return std::nullopt;
  }

  const std::size_t count = std::min(n, max_profile_segments);
  std::vector<double> levels(count);
  for (std::size_t s = 0; s < count; ++s) {
    // Integer bounds leave no gap or overlap: 30 frames in 12 segments start at 0, 2, 5, 7 and so
    // on. As count is at most n, no segment is empty and the mean never divides by zero.
    const std::size_t begin = s * n / count;
    const std::size_t end = (s + 1) * n / count;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
      sum += frame_energies[i];
    }
    const double mean = sum / static_cast<double>(end - begin);
    levels[s] =
        mean > 0.0 ? std::fmax(10.0 * std::log10(mean), segment_floor_db) : segment_floor_db;
  }

  double lowest = levels[0];
  double highest = levels[0];
  std::size_t peak = 0;
  for (std::size_t s = 0; s < count; ++s) {
    lowest = std::fmin(lowest, levels[s]);
    // With >= the last of equally loud segments becomes the peak.
    if (levels[s] >= highest) {
      highest = levels[s];
      peak = s;
    }
  }
  const double range = std::fmax(highest - lowest, 0.0);
  const double segment_seconds = analyzed_seconds / static_cast<double>(count);

  EnergyProfile profile;
  profile.segments.reserve(count);
  for (std::size_t s = 0; s < count; ++s) {
    EnergyProfileSegment segment;
    segment.start_seconds = numeric::round_to_hundredth(segment_seconds * static_cast<double>(s));
    segment.end_seconds = numeric::round_to_hundredth(
        std::fmin(segment_seconds * static_cast<double>(s + 1), analyzed_seconds));
    segment.rms_dbfs = numeric::round_to_hundredth(levels[s]);
    // A nearly flat curve would have tiny differences stretched to 0..1, or divide by zero, so its
    // segments share one value.
    segment.relative_energy =
        range <= 0.1
            ? 0.65
            : numeric::round_to_hundredth(std::clamp((levels[s] - lowest) / range, 0.0, 1.0));
    profile.segments.push_back(segment);
  }
  profile.dynamic_range_db = numeric::round_to_hundredth(range);
  profile.peak_segment_index = peak;
  return profile;
}

}  // namespace quenbar::audio::musical_inspector
