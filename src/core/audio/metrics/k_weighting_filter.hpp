#pragma once

#include <cstdint>

namespace quenbar::audio::metrics {

// One second-order section, normalised so that a0 is 1.
struct BiquadCoefficients {
  double b0 = 0.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double a1 = 0.0;
  double a2 = 0.0;
};

// Transposed direct form II step; z1 and z2 are the section's state. The
// operation order is fixed so every path through the engine gives the same bits.
inline double run_biquad(const BiquadCoefficients& c, double x, double& z1, double& z2) {
  const double y = c.b0 * x + z1;
  z1 = z2 + c.b1 * x - c.a1 * y;
  z2 = c.b2 * x - c.a2 * y;
  return y;
}

// The K-weighting design for one sample rate: a high shelf followed by a high
// pass, both from the audio-equalizer cookbook formulas at every rate (no
// coefficient table, so 48 kHz differs slightly from the standard's table).
// The per-channel state lives with whoever runs the filter.
struct KWeightingFilter {
  BiquadCoefficients shelf;
  BiquadCoefficients high_pass;

  static KWeightingFilter for_rate(std::uint32_t sample_rate);
};

}  // namespace quenbar::audio::metrics
