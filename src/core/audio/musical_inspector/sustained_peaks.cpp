#include "core/audio/musical_inspector/sustained_peaks.hpp"

#include <cmath>

namespace quenbar::audio::musical_inspector {
namespace {

const double held_low = std::exp2(-30.0 / 1200.0);
const double held_high = std::exp2(30.0 / 1200.0);

// Whether a frequency of the ascending list lies within 30 cents of
// `frequency`, starting the search at `from`, which moves on past the
// frequencies too low for this and every higher one.
bool has_near(const std::vector<double>& frequencies, std::size_t& from, double frequency) {
  while (from < frequencies.size() && frequencies[from] < frequency * held_low) {
    ++from;
  }
  return from < frequencies.size() && frequencies[from] <= frequency * held_high;
}

}  // namespace

double SustainedPeaks::take(std::span<const std::pair<double, double>> peaks) {
  double held = 0.0;
  if (frames_ >= history_.size()) {
    std::array<std::size_t, frames_held - 1> from{};
    for (const auto& [frequency, weight] : peaks) {
      bool everywhere = true;
      for (std::size_t i = 0; i < history_.size() && everywhere; ++i) {
        everywhere = has_near(history_[i], from[i], frequency);
      }
      if (everywhere) {
        held += weight;
      }
    }
  }
  std::vector<double>& slot = history_[frames_ % history_.size()];
  slot.clear();
  for (const auto& peak : peaks) {
    slot.push_back(peak.first);
  }
  ++frames_;
  return held;
}

void SustainedPeaks::take_silence() {
  take({});
}

}  // namespace quenbar::audio::musical_inspector
