#include "core/audio/musical_inspector/tempo_estimation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstddef>
#include <iterator>
#include <vector>

#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::musical_inspector {
namespace {

struct Candidate {
  double bpm;
  double correlation;
};

bool higher_correlation(const Candidate& a, const Candidate& b) {
  return std::strong_order(a.correlation, b.correlation) == std::strong_ordering::greater;
}

// A level repeats "nearly as well" at this share of the strongest correlation.
constexpr double strong_level = 0.75;
// A subdivision is present this far above the typical correlation.
constexpr double subdivision_level = 0.05;
// Onsets on the beat this many times stronger than those between.
constexpr double accent_level = 2.5;

bool in_tempo_range(double bpm) {
  return bpm >= min_tempo_bpm && bpm <= max_tempo_bpm;
}

double mean_of(std::span<const double> values) {
  double sum = 0.0;
  for (const double value : values) {
    sum += value;
  }
  return sum / static_cast<double>(values.size());
}

// The flux less a quarter of its mean, never below zero. Only a quarter is
// taken off: where loud kicks and snares make the mean, the quiet hats that
// mark the beat's subdivisions lie below three quarters of it, and without
// them a groove reads at half or double its tempo.
std::vector<double> onset_curve(std::span<const double> flux) {
  const double mean = mean_of(flux);
  std::vector<double> curve(flux.size());
  for (std::size_t i = 0; i < flux.size(); ++i) {
    curve[i] = std::fmax(flux[i] - 0.25 * mean, 0.0);
  }
  return curve;
}

// The sums of a normalised correlation of two series, taken pair by pair.
struct CorrelationSums {
  double xy = 0.0;
  double xx = 0.0;
  double yy = 0.0;

  void add(double x, double y) {
    xy += x * y;
    xx += x * x;
    yy += y * y;
  }

  // From 0 (nothing alike, or no energy at all) to 1.
  [[nodiscard]] double value() const {
    const double den = std::sqrt(xx * yy);
    if (!(den > 1e-12)) {
      return 0.0;
    }
    return std::clamp(xy / den, 0.0, 1.0);
  }
};

}  // namespace

double round_to_1(double bpm) {
  return numeric::round_to(bpm, 10.0);
}

double onset_curve_correlation(std::span<const double> curve, double frames_per_second,
                               double bpm) {
  const std::size_t n = curve.size();
  const double lag = (frames_per_second * 60.0) / bpm;
  if (n == 0 || !std::isfinite(lag) || lag < 0.0) {
    return 0.0;
  }
  const double first = std::ceil(lag);
  CorrelationSums sums;
  for (auto i = static_cast<std::size_t>(first); i < n; ++i) {
    // i >= ceil(lag), so pos >= 0 and truncating it gives its floor.
    const double pos = static_cast<double>(i) - lag;
    const auto j = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(j);
    const std::size_t k = std::min(j + 1, n - 1);
    sums.add(curve[i], (1.0 - frac) * curve[j] + frac * curve[k]);
  }
  return sums.value();
}

double onset_cross_correlation(std::span<const double> leading, std::span<const double> following,
                               double frames_per_second, double bpm) {
  const std::size_t n = std::min(leading.size(), following.size());
  const double lag = (frames_per_second * 60.0) / bpm;
  if (n == 0 || !std::isfinite(lag) || lag < 0.0) {
    return 0.0;
  }
  CorrelationSums sums;
  for (std::size_t i = 0; static_cast<double>(i) + lag < static_cast<double>(n - 1); ++i) {
    const double pos = static_cast<double>(i) + lag;
    const auto j = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(j);
    sums.add(leading[i], (1.0 - frac) * following[j] + frac * following[j + 1]);
  }
  return sums.value();
}

double onset_accent(std::span<const double> curve, double frames_per_second, double bpm) {
  const std::size_t n = curve.size();
  const double period = (frames_per_second * 60.0) / bpm;
  if (n < 2 || !std::isfinite(period) || !(period >= 1.0)) {
    return 0.0;
  }
  const auto at = [&](double position) {
    const auto j = static_cast<std::size_t>(position);
    const double frac = position - static_cast<double>(j);
    return (1.0 - frac) * curve[j] + frac * curve[std::min(j + 1, n - 1)];
  };
  double best_on = -1.0;
  double best_off = 0.0;
  const auto phases = static_cast<std::size_t>(period);
  for (std::size_t phase = 0; phase < phases; ++phase) {
    double on = 0.0;
    double off = 0.0;
    std::size_t beats = 0;
    for (double position = static_cast<double>(phase);
         position + period / 2.0 < static_cast<double>(n - 1); position += period) {
      on += at(position);
      off += at(position + period / 2.0);
      ++beats;
    }
    if (beats > 0 && on > best_on) {
      best_on = on;
      best_off = off;
    }
  }
  if (!(best_on > 0.0)) {
    return 0.0;
  }
  return best_on / std::fmax(best_off, 1e-12 * best_on);
}

double refine_tempo(std::span<const double> curve, double frames_per_second, double bpm) {
  const std::size_t n = curve.size();
  const double period = (frames_per_second * 60.0) / bpm;
  if (!std::isfinite(period) || !(period >= 1.0)) {
    return bpm;
  }
  // Periods within this share of the grid's are searched, in steps of a
  // fiftieth of a percent.
  constexpr double reach = 0.025;
  constexpr double step = 0.0002;
  const std::size_t max_lag = n / 2;
  const auto beats =
      static_cast<std::size_t>(static_cast<double>(max_lag) / (period * (1.0 + reach)));
  if (beats < 2) {
    return bpm;
  }

  // The autocorrelation of the curve less its mean, each lag averaged over
  // the pairs it has, so the far lags count as much as the near ones.
  double mean = 0.0;
  for (const double value : curve) {
    mean += value;
  }
  mean /= static_cast<double>(n);
  std::vector<double> centred(n);
  for (std::size_t i = 0; i < n; ++i) {
    centred[i] = curve[i] - mean;
  }
  std::vector<double> autocorrelation(max_lag + 2, 0.0);
  for (std::size_t lag = 1; lag < autocorrelation.size(); ++lag) {
    double sum = 0.0;
    for (std::size_t i = 0; i + lag < n; ++i) {
      sum += centred[i] * centred[i + lag];
    }
    autocorrelation[lag] = sum / static_cast<double>(n - lag);
  }
  const auto comb = [&](double candidate) {
    double sum = 0.0;
    for (std::size_t k = 1; k <= beats; ++k) {
      const double lag = static_cast<double>(k) * candidate;
      const auto j = static_cast<std::size_t>(lag);
      const double frac = lag - static_cast<double>(j);
      sum += (1.0 - frac) * autocorrelation[j] + frac * autocorrelation[j + 1];
    }
    return sum;
  };

  const auto steps = static_cast<std::ptrdiff_t>(std::lround(reach / step));
  std::vector<double> scores;
  scores.reserve(static_cast<std::size_t>(2 * steps + 1));
  for (std::ptrdiff_t s = -steps; s <= steps; ++s) {
    scores.push_back(comb(period * (1.0 + static_cast<double>(s) * step)));
  }
  const auto top = static_cast<std::size_t>(
      std::distance(scores.begin(), std::max_element(scores.begin(), scores.end())));
  if (!(scores[top] > 0.0) || top == 0 || top + 1 == scores.size()) {
    return bpm;
  }
  // The peak between the grid's periods, from a parabola through the top three.
  const double left = scores[top - 1];
  const double right = scores[top + 1];
  const double curvature = left - 2.0 * scores[top] + right;
  const double offset = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
  const double best =
      period * (1.0 + (static_cast<double>(top) - static_cast<double>(steps) + offset) * step);
  return (frames_per_second * 60.0) / best;
}

std::optional<BpmEstimate> choose_tempo(const std::function<double(double)>& correlation_at,
                                        const std::function<double(double)>& accent_at,
                                        const std::function<double(double)>& refine,
                                        const KitEvidence& kit) {
  std::vector<Candidate> candidates;
  candidates.reserve(401);
  for (double bpm = min_tempo_bpm; bpm <= max_tempo_bpm; bpm += 0.5) {
    candidates.push_back({bpm, correlation_at(bpm)});
  }
  std::vector<double> correlations(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    correlations[i] = candidates[i].correlation;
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
  const double confidence = std::clamp(
      0.8 * best.correlation + 0.6 * std::fmax(best.correlation - runner_up, 0.0), 0.0, 1.0);
  if (!(confidence >= 0.25)) {
    return std::nullopt;
  }

  const auto middle = correlations.begin() + static_cast<std::ptrdiff_t>(correlations.size() / 2);
  std::nth_element(correlations.begin(), middle, correlations.end());
  const double typical = *middle;
  // Levels past the eighths of 240 BPM are too short to read at 25 frames a second.
  const auto relative = [&](double bpm) {
    return bpm <= max_pulse_bpm ? correlation_at(bpm) / best.correlation : 0.0;
  };

  // The strongest period may span two beats, a bar or a dotted beat: its
  // binary and ternary relatives up to the eighths of 240 BPM are the
  // metrical levels worth reading. The pulse is the fastest of them that
  // repeats nearly as well as the strongest.
  double pulse = best.bpm;
  for (const double factor : {0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 0.375, 0.75, 1.5, 3.0, 6.0}) {
    const double bpm = best.bpm * factor;
    if (bpm >= min_tempo_bpm && bpm > pulse && relative(bpm) >= strong_level) {
      pulse = bpm;
    }
  }
  // The levels are multiples of a tempo on a half-BPM grid; the pulse's own
  // peak may lie a little off the multiple.
  double pulse_correlation = correlation_at(pulse);
  const double centre = pulse;
  for (double step = -10.0; step <= 10.0; step += 1.0) {
    const double bpm = centre * (1.0 + step / 1000.0);
    if (step == 0.0 || bpm < min_tempo_bpm || bpm > max_pulse_bpm) {
      continue;
    }
    const double correlation = correlation_at(bpm);
    if (correlation > pulse_correlation) {
      pulse = bpm;
      pulse_correlation = correlation;
    }
  }

  const bool kit_known = accent_at && kit.complete();
  if (kit_known) {
    pulse = binary_pulse(pulse, correlation_at);
  }

  // A listener taps the beat, not the eighths and not the bar: a pulse that
  // is itself split in two, and again in two, is a half-time feel whose beat
  // lies between; a pulse whose every other onset is much stronger than the
  // ones between is a subdivision of a beat twice as slow.
  const double present = subdivision_level + typical / best.correlation;
  double chosen = pulse;
  const bool split_once = relative(2.0 * pulse) >= present;
  const bool split_twice = split_once && relative(4.0 * pulse) >= present;
  if (kit_known) {
    int splits = 0;
    while (splits < 3 && relative(std::ldexp(pulse, splits + 1)) >= present) {
      ++splits;
    }
    chosen = level_from_kit(pulse, splits, accent_at, kit);
  } else if (split_twice) {
    chosen = 2.0 * pulse;
  } else if (accent_at && pulse / 2.0 >= min_tempo_bpm && accent_at(pulse / 2.0) >= accent_level) {
    chosen = pulse / 2.0;
  }
  while (chosen > max_tempo_bpm) {
    chosen /= 2.0;
  }
  if (refine) {
    chosen = std::clamp(refine(chosen), min_tempo_bpm, max_tempo_bpm);
  }

  BpmEstimate estimate;
  estimate.value = round_to_1(chosen);
  estimate.confidence = numeric::round_to_hundredth(confidence);
  std::vector<double> alternatives;
  for (const double alternative : {chosen * 0.5, chosen * 2.0}) {
    if (in_tempo_range(alternative)) {
      alternatives.push_back(alternative);
    }
  }
  // Where the half or the double lies out of range, the room goes to a
  // dotted reading (two thirds or three halves) that repeats nearly as well:
  // a syncopated groove may be read a fifth off.
  if (alternatives.size() < 2) {
    const double chosen_correlation = correlation_at(chosen);
    double dotted = 0.0;
    double dotted_correlation = strong_level * chosen_correlation;
    for (const double alternative : {chosen * 2.0 / 3.0, chosen * 1.5}) {
      if (in_tempo_range(alternative) && correlation_at(alternative) >= dotted_correlation) {
        dotted = alternative;
        dotted_correlation = correlation_at(alternative);
      }
    }
    if (dotted > 0.0 && chosen_correlation > 0.0) {
      alternatives.push_back(dotted);
      std::sort(alternatives.begin(), alternatives.end());
    }
  }
  for (const double alternative : alternatives) {
    estimate.alternatives.push_back(round_to_1(alternative));
  }
  return estimate;
}

std::optional<BpmEstimate> estimate_bpm(std::span<const double> spectral_flux,
                                        double frames_per_second, BandFlux bands) {
  if (!std::isfinite(frames_per_second) || !(frames_per_second > 0.0)) {
    return std::nullopt;
  }
  const std::size_t n = spectral_flux.size();
  if (n == 0 || static_cast<double>(n) < std::trunc(frames_per_second * 4.0)) {
    return std::nullopt;
  }

  const std::vector<double> curve = onset_curve(spectral_flux);
  const double mean = mean_of(spectral_flux);
  double energy = 0.0;
  std::size_t strong = 0;
  const double strong_flux = 1.5 * std::fmax(mean, 1e-12);
  for (std::size_t i = 0; i < n; ++i) {
    energy += curve[i] * curve[i];
    if (spectral_flux[i] - 0.75 * mean > strong_flux) {
      ++strong;
    }
  }
  if (!(energy > 1e-12) || strong < 4) {
    return std::nullopt;
  }

  const auto accent_at = [&](double bpm) { return onset_accent(curve, frames_per_second, bpm); };
  const auto correlation_at = [&](double bpm) {
    return onset_curve_correlation(curve, frames_per_second, bpm);
  };
  const auto refine = [&](double bpm) { return refine_tempo(curve, frames_per_second, bpm); };
  if (bands.kick.size() != n || bands.snare.size() != n || bands.hats.size() != n) {
    return choose_tempo(correlation_at, accent_at, refine);
  }
  const std::vector<double> kick = onset_curve(bands.kick);
  const std::vector<double> snare = onset_curve(bands.snare);
  const std::vector<double> hats = onset_curve(bands.hats);
  KitEvidence kit{
      [&](double bpm) { return onset_curve_correlation(snare, frames_per_second, bpm); },
      [&](double bpm) { return onset_accent(hats, frames_per_second, bpm); },
      [&](double bpm) { return onset_cross_correlation(kick, snare, frames_per_second, bpm); },
      {}};
  if (!bands.chord_changes.empty()) {
    kit.chord_bars_at = [&](double bpm) {
      return onset_curve_correlation(bands.chord_changes, frames_per_second, bpm / 4.0);
    };
  }
  return choose_tempo(correlation_at, accent_at, refine, kit);
}

}  // namespace quenbar::audio::musical_inspector
