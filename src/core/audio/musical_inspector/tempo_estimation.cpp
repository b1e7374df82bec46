#include "core/audio/musical_inspector/tempo_estimation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstddef>
#include <vector>

#include "core/audio/musical_inspector/rounding.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

struct Candidate {
  double bpm;
  double correlation;
};

bool higher_correlation(const Candidate& a, const Candidate& b) {
  return std::strong_order(a.correlation, b.correlation) == std::strong_ordering::greater;
}

bool in_tempo_range(double bpm) {
  return bpm >= min_tempo_bpm && bpm <= max_tempo_bpm;
}

}  // namespace

double round_to_1(double bpm) {
  return round_to(bpm, 10.0);
}

double onset_curve_correlation(std::span<const double> curve, double frames_per_second,
                               double bpm) {
  const std::size_t n = curve.size();
  const double lag = (frames_per_second * 60.0) / bpm;
  if (n == 0 || !std::isfinite(lag) || lag < 0.0) {
    return 0.0;
  }
  const double first = std::ceil(lag);
  double sum_xy = 0.0;
  double sum_xx = 0.0;
  double sum_yy = 0.0;
  for (auto i = static_cast<std::size_t>(first); i < n; ++i) {
    // i >= ceil(lag), so pos >= 0 and truncating it gives its floor.
    const double pos = static_cast<double>(i) - lag;
    const auto j = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(j);
    const std::size_t k = std::min(j + 1, n - 1);
    const double y = (1.0 - frac) * curve[j] + frac * curve[k];
    const double x = curve[i];
    sum_xy += x * y;
    sum_xx += x * x;
    sum_yy += y * y;
  }
  const double den = std::sqrt(sum_xx * sum_yy);
  if (!(den > 1e-12)) {
    return 0.0;
  }
  return std::clamp(sum_xy / den, 0.0, 1.0);
}

std::optional<BpmEstimate> choose_tempo(const std::function<double(double)>& correlation_at) {
  std::vector<Candidate> candidates;
  candidates.reserve(401);
  for (double bpm = min_tempo_bpm; bpm <= max_tempo_bpm; bpm += 0.5) {
    candidates.push_back({bpm, correlation_at(bpm)});
  }
  std::stable_sort(candidates.begin(), candidates.end(), higher_correlation);

  const Candidate best = candidates.front();
  if (!(best.correlation >= 0.12)) {
    return std::nullopt;
  }
  double runner_up = 0.0;
  for (const Candidate& candidate : candidates) {
    if (std::abs(candidate.bpm - best.bpm) >= 4.0) {
      runner_up = candidate.correlation;
      break;
    }
  }

  const std::array<double, 7> octaves{best.bpm * 0.25, best.bpm / 3.0, best.bpm * 0.5, best.bpm,
                                      best.bpm * 2.0,  best.bpm * 3.0, best.bpm * 4.0};
  std::vector<Candidate> survivors;
  survivors.reserve(octaves.size());
  for (const double bpm : octaves) {
    if (!in_tempo_range(bpm)) {
      continue;
    }
    const double correlation = correlation_at(bpm);
    // Drum patterns often correlate more strongly at two beats than at one, so
    // an octave nearer 120 BPM wins at three quarters of the best correlation.
    if (correlation >= 0.75 * best.correlation) {
      survivors.push_back({bpm, correlation});
    }
  }
  std::stable_sort(survivors.begin(), survivors.end(), [](const Candidate& a, const Candidate& b) {
    const double distance_a = std::abs(a.bpm - 120.0);
    const double distance_b = std::abs(b.bpm - 120.0);
    if (distance_a != distance_b) {
      return distance_a < distance_b;
    }
    return higher_correlation(a, b);
  });
  // The strongest tempo survives its own test; the fallback only guards a
  // correlation function that is not deterministic.
  const double chosen = survivors.empty() ? best.bpm : survivors.front().bpm;

  const double confidence = std::clamp(
      0.8 * best.correlation + 0.6 * std::fmax(best.correlation - runner_up, 0.0), 0.0, 1.0);
  if (!(confidence >= 0.25)) {
    return std::nullopt;
  }

  BpmEstimate estimate;
  estimate.value = round_to_1(chosen);
  estimate.confidence = round_to_hundredth(confidence);
  for (const double alternative : {chosen * 0.5, chosen * 2.0}) {
    if (in_tempo_range(alternative)) {
      estimate.alternatives.push_back(round_to_1(alternative));
    }
  }
  return estimate;
}

std::optional<BpmEstimate> estimate_bpm(std::span<const double> spectral_flux,
                                        double frames_per_second) {
  if (!std::isfinite(frames_per_second) || !(frames_per_second > 0.0)) {
    return std::nullopt;
  }
  const std::size_t n = spectral_flux.size();
  if (n == 0 || static_cast<double>(n) < std::trunc(frames_per_second * 4.0)) {
    return std::nullopt;
  }

  double sum = 0.0;
  for (const double value : spectral_flux) {
    sum += value;
  }
  const double mean = sum / static_cast<double>(n);
  std::vector<double> curve(n);
  double energy = 0.0;
  std::size_t strong = 0;
  const double strong_level = 1.5 * std::fmax(mean, 1e-12);
  for (std::size_t i = 0; i < n; ++i) {
    curve[i] = std::fmax(spectral_flux[i] - 0.75 * mean, 0.0);
    energy += curve[i] * curve[i];
    if (curve[i] > strong_level) {
      ++strong;
    }
  }
  if (!(energy > 1e-12) || strong < 4) {
    return std::nullopt;
  }

  return choose_tempo(
      [&](double bpm) { return onset_curve_correlation(curve, frames_per_second, bpm); });
}

}  // namespace quenbar::audio::musical_inspector
