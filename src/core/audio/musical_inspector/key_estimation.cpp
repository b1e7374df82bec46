/*
 * Estimates a musical key from summed pitch-class shares. After checks on the frame count and on
 * how uneven the chroma is, estimate_key correlates it with a major and a minor profile at each of
 * twelve tonics, and choose_key ranks the 24 scores and refuses a winner that is weak or too close
 * to the runner-up. estimate_key does not apply holds_notes itself, so a caller has to ask it
 * first.
 */
#include "core/audio/musical_inspector/key_estimation.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>

#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::musical_inspector {

namespace {

// Music with drums holds about 2.5 % or more of its sound in sustained
// peaks, and music alone twice that; recorded drum loops hold 0.05 % as a
// rule and 1 % with the longest-ringing toms.
constexpr double min_sustained_share = 0.015;

}  // namespace

PitchClass pitch_class_from_index(unsigned index) {
  return static_cast<PitchClass>(index % 12);
}

double profile_correlation(std::span<const double, 12> chroma, std::span<const double, 12> profile,
                           unsigned tonic) {
  std::array<double, 12> rotated{};
  for (unsigned i = 0; i < 12; ++i) {
    // Reads i as an interval above the tonic: for tonic 7, i = 7 takes profile[0]. Adding 12 first
    // keeps the unsigned subtraction from wrapping.
    rotated[i] = profile[(i + 12 - tonic % 12) % 12];
  }
  double chroma_mean = 0.0;
  double profile_mean = 0.0;
  for (unsigned i = 0; i < 12; ++i) {
    chroma_mean += chroma[i];
    profile_mean += rotated[i];
  }
  chroma_mean /= 12.0;
  profile_mean /= 12.0;
  double num = 0.0;
  double chroma_square = 0.0;
  double profile_square = 0.0;
  for (unsigned i = 0; i < 12; ++i) {
    const double dc = chroma[i] - chroma_mean;
    const double dp = rotated[i] - profile_mean;
    num += dc * dp;
    chroma_square += dc * dc;
    profile_square += dp * dp;
  }
  const double den = std::sqrt(chroma_square * profile_square);
  // A flat chroma has no variance, so 0 is returned instead of dividing by zero; the negated test
  // catches NaN as well.
  if (!(den > 1e-12)) {
    return 0.0;
  }
  return std::clamp(num / den, -1.0, 1.0);
}

std::optional<KeyEstimate> choose_key(std::span<const ScoredKey> candidates) {
  if (candidates.size() < 2) {
    return std::nullopt;
  }
  std::vector<ScoredKey> ranked(candidates.begin(), candidates.end());
  // Equal scores keep their scoring order, and strong_order stays a valid ordering even with NaN,
  // which a plain > would not.
  std::stable_sort(ranked.begin(), ranked.end(), [](const ScoredKey& a, const ScoredKey& b) {
    return std::strong_order(a.correlation, b.correlation) == std::strong_ordering::greater;
  });
  const ScoredKey& best = ranked[0];
  const ScoredKey& second = ranked[1];
  const double margin = std::fmax(best.correlation - second.correlation, 0.0);
  // Correlations of 0.80 and 0.70 give a margin of 0.10 and a confidence of 0.48 + 0.15 = 0.63.
  const double confidence = std::fmin(0.6 * std::fmax(best.correlation, 0.0) + 1.5 * margin, 1.0);
  if (!(best.correlation >= 0.35) || !(margin >= 0.015) || !(confidence >= 0.3)) {
    return std::nullopt;
  }
  KeyEstimate key;
  key.tonic = pitch_class_from_index(best.tonic);
  key.mode = best.mode;
  key.confidence = numeric::round_to_hundredth(confidence);
  if (second.correlation >= 0.2) {
    key.alternative = KeyCandidate{pitch_class_from_index(second.tonic), second.mode};
  }
  return key;
}

bool holds_notes(double sustained_sum, std::uint64_t chroma_frames) {
  return chroma_frames > 0 &&
         sustained_sum / static_cast<double>(chroma_frames) >= min_sustained_share;
}

std::optional<KeyEstimate> estimate_key(const std::array<double, 12>& chroma_sums,
                                        std::uint64_t chroma_frames) {
  if (chroma_frames < 4) {
    return std::nullopt;
  }
  double peak = 0.0;
  double sum = 0.0;
  for (const double value : chroma_sums) {
    peak = std::fmax(peak, value);
    sum += value;
  }
  if (!(peak > 0.0)) {
    return std::nullopt;
  }
  // At least three pitch classes must reach 8 % of the strongest, so one or two lone notes name no
  // key.
  const auto strong = std::count_if(chroma_sums.begin(), chroma_sums.end(),
                                    [&](double value) { return value >= 0.08 * peak; });
  if (strong < 3) {
    return std::nullopt;
  }
  // A peak below 1.25 times the mean is too flat a chroma to favour a key.
  if (peak / std::fmax(sum / 12.0, 1e-12) < 1.25) {
    return std::nullopt;
  }

  std::array<ScoredKey, 24> candidates{};
  for (unsigned tonic = 0; tonic < 12; ++tonic) {
    candidates[2 * tonic] = {tonic, MusicalMode::Major,
                             profile_correlation(chroma_sums, major_key_profile, tonic)};
    candidates[2 * tonic + 1] = {tonic, MusicalMode::Minor,
                                 profile_correlation(chroma_sums, minor_key_profile, tonic)};
  }
  return choose_key(candidates);
}

}  // namespace quenbar::audio::musical_inspector
