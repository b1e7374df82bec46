#pragma once

#include <optional>
#include <span>

namespace quenbar::audio::metrics {

// Mean block energy of a block at exactly -70 LUFS, 10^((-70 + 0.691) / 10); a block
// must lie strictly above. Written out to the last bit as the C library's pow gives it,
// which a compile-time power does not match exactly; loudness.cpp checks the formula.
inline constexpr double kAbsoluteGateEnergy = 1.1724653045822981e-7;

// Loudness of a mean K-weighted energy, unrounded; energies at or below 1e-20
// read as 1e-20 so silence stays finite.
double energy_to_lufs(double energy);

// Gated integrated loudness of the 400 ms block energies, rounded to 0.01;
// none when no block survives both gates.
std::optional<double> integrated_loudness(std::span<const double> block_energies);

// Loudness range of the 3 s block energies, rounded to 0.01: the spread between
// the 10th and 95th percentiles of the blocks above the absolute gate. There is
// deliberately no relative gate. None with fewer than two such blocks.
std::optional<double> loudness_range(std::span<const double> block_energies);

}  // namespace quenbar::audio::metrics
