/*
 * Turns lists of mean block energies into loudness figures. Both measures first drop blocks at or
 * below the absolute gate, comparing energies so that no logarithm is needed for them. Integrated
 * loudness then averages energies in two passes, while the range sorts LUFS values and subtracts
 * percentiles.
 */
#include "core/audio/metrics/loudness.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/audio/numeric/constant_math.hpp"
#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::metrics {

namespace {

using numeric::round_to;

constexpr double kLoudnessOffset = 0.691;
constexpr double kRelativeGateLu = 10.0;
constexpr double kEnergyFloor = 1e-20;
constexpr double kAbsoluteGateLufs = -70.0;

// The gate energy is written out to the last bit; this holds it to its formula.
constexpr double kGateFromFormula =
    numeric::constant_pow10((kAbsoluteGateLufs + kLoudnessOffset) / 10.0);
static_assert(kAbsoluteGateEnergy > kGateFromFormula * (1.0 - 1e-13) &&
              kAbsoluteGateEnergy < kGateFromFormula * (1.0 + 1e-13));

// Expects ascending values, at least one of them, and p from 0 to 1. Interpolates between
// neighbours: five values at p 0.95 give position 3.8, so 0.2 of sorted[3] plus 0.8 of sorted[4].
double percentile(const std::vector<double>& sorted, double p) {
  const double d = static_cast<double>(sorted.size() - 1) * p;
  const double lo = std::floor(d);
  const double hi = std::ceil(d);
  const auto lo_index = static_cast<std::size_t>(lo);
  const auto hi_index = static_cast<std::size_t>(hi);
  if (lo_index == hi_index) {
    return sorted[lo_index];
  }
  const double fraction = d - lo;
  return (1.0 - fraction) * sorted[lo_index] + fraction * sorted[hi_index];
}

}  // namespace

double energy_to_lufs(double energy) {
  return 10.0 * std::log10(std::max(energy, kEnergyFloor)) - kLoudnessOffset;
}

std::optional<double> integrated_loudness(std::span<const double> block_energies) {
  double kept_sum = 0.0;
  std::size_t kept = 0;
  for (const double e : block_energies) {
    // A NaN energy fails this comparison and is left out too.
    if (e > kAbsoluteGateEnergy) {
      kept_sum += e;
      ++kept;
    }
  }
  if (kept == 0) {
    return std::nullopt;
  }
  const double ungated = energy_to_lufs(kept_sum / static_cast<double>(kept));
  // Adding the offset back cancels the one in energy_to_lufs, so the gate is a tenth of the mean
  // kept energy. Energies 0.01 and 0.0001 average 0.00505; the gate of 0.000505 drops the second,
  // giving -20.69.
  const double relative_gate = std::pow(10.0, (ungated - kRelativeGateLu + kLoudnessOffset) / 10.0);

  double sum = 0.0;
  std::size_t count = 0;
  for (const double e : block_energies) {
    if (e > kAbsoluteGateEnergy && e > relative_gate) {
      sum += e;
      ++count;
    }
  }
  // Finite blocks cannot all fall below a tenth of their own mean, but an infinite sum makes the
  // gate infinite and nothing passes.
  if (count == 0) {
    return std::nullopt;
  }
  return round_to(energy_to_lufs(sum / static_cast<double>(count)), 100.0);
}

std::optional<double> loudness_range(std::span<const double> block_energies) {
  std::vector<double> loudness;
  for (const double e : block_energies) {
    if (e > kAbsoluteGateEnergy) {
      loudness.push_back(energy_to_lufs(e));
    }
  }
  if (loudness.size() < 2) {
    return std::nullopt;
  }
  std::sort(loudness.begin(), loudness.end());
  // Two blocks at -30 and -20 LUFS give -20.5 and -29, a range of 8.5.
  return round_to(percentile(loudness, 0.95) - percentile(loudness, 0.1), 100.0);
}

}  // namespace quenbar::audio::metrics
