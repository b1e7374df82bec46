#pragma once

#include <cmath>

namespace quenbar::audio::metrics {

// The level of exact silence. It is not a floor: a tiny positive level reads lower.
inline constexpr double kSilenceDb = -120.0;

// Rounds to a multiple of 1/scale (scale 100 gives 0.01) with halves away from
// zero: multiply, round, divide, so the stored decimals are the ones users see.
inline double round_to(double value, double scale) {
  return std::round(value * scale) / scale;
}

// dB form of a linear peak or RMS, rounded to 0.01; a value not above 0 is silence.
inline double amplitude_to_db(double linear) {
  return linear > 0.0 ? round_to(20.0 * std::log10(linear), 100.0) : kSilenceDb;
}

}  // namespace quenbar::audio::metrics
