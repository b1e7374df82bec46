/*
 * Picks the local peaks of an onset-strength curve and counts them in equal stretches of time. Two
 * passes give the mean and deviation behind one threshold for the whole curve; a third puts each
 * peak reaching it into a segment's counter, and the counters then become densities relative to
 * the busiest segment. Frames map to segments by index alone, so the curve is taken to span
 * analyzed_seconds evenly.
 */
#include "core/audio/musical_inspector/transient_profile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/audio/musical_inspector/energy_profile.hpp"
#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::musical_inspector {

TransientProfile build_transient_profile(std::span<const double> onset_strength,
                                         std::size_t frame_energy_count, double analyzed_seconds) {
  // At least one segment, so the divisions by count and the maximum over counters below hold even
  // with no frames.
  const std::size_t count = std::clamp<std::size_t>(frame_energy_count, 1, max_profile_segments);
  const std::size_t n = onset_strength.size();
  std::vector<std::uint32_t> counters(count, 0);
  std::uint64_t total = 0;

  if (n >= 3) {
    double sum = 0.0;
    for (const double value : onset_strength) {
      sum += value;
    }
    const double mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (const double value : onset_strength) {
      squares += (value - mean) * (value - mean);
    }
    const double deviation = std::sqrt(squares / static_cast<double>(n));
    // The 1.5 x mean term rules while the deviation is under two thirds of the mean: mean 2 and
    // deviation 1 give 3, not 2.75.
    const double threshold = std::fmax(std::fmax(mean + 0.75 * deviation, 1.5 * mean), 1e-10);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double value = onset_strength[i];
      // Strict on the left only, so a flat top such as 0, 5, 5, 0 counts once, at its first frame.
      if (value >= threshold && value > onset_strength[i - 1] && value >= onset_strength[i + 1]) {
        // Multiplying before dividing keeps the index below count: frame 50 of 100 with 8 segments
        // falls in segment 4.
        std::uint32_t& counter = counters[i * count / n];
        if (counter < std::numeric_limits<std::uint32_t>::max()) {
          ++counter;
        }
        ++total;
      }
    }
  }

  const std::uint32_t busiest = *std::max_element(counters.begin(), counters.end());
  const double segment_seconds = analyzed_seconds / static_cast<double>(count);
  TransientProfile profile;
  profile.segments.reserve(count);
  for (std::size_t s = 0; s < count; ++s) {
    TransientProfileSegment segment;
    segment.start_seconds = numeric::round_to_hundredth(segment_seconds * static_cast<double>(s));
    segment.end_seconds = numeric::round_to_hundredth(
        std::fmin(segment_seconds * static_cast<double>(s + 1), analyzed_seconds));
    segment.event_count = counters[s];
    // Without events the density is 0 rather than 0/0.
    segment.relative_density = busiest == 0
                                   ? 0.0
                                   : numeric::round_to_hundredth(static_cast<double>(counters[s]) /
                                                                 static_cast<double>(busiest));
    profile.segments.push_back(segment);
  }
  profile.total_events = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
  profile.events_per_second = numeric::round_to_hundredth(
      static_cast<double>(profile.total_events) / std::fmax(analyzed_seconds, 0.01));
  return profile;
}

}  // namespace quenbar::audio::musical_inspector
