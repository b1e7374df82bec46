#pragma once

#include <cstddef>

namespace quenbar::audio::metrics {

// Inputs before the newest that one interpolated value depends on.
inline constexpr std::size_t kTruePeakHistory = 11;

// Largest magnitude of the interpolated values for `outputs` inputs of one
// channel, or true_peak if that is larger. input holds the 11 inputs before
// them, then the inputs; phase k of input n is the sum over j, in j order, of
// kTruePeakPhases[k][j] * x[n - j]. Stretches too quiet to reach true_peak
// are skipped, which provably changes nothing.
double true_peak_scan(const double* input, std::size_t outputs, double true_peak);

}  // namespace quenbar::audio::metrics
