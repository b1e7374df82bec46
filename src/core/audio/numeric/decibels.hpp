#pragma once

#include <cmath>

#include "core/audio/numeric/constant_math.hpp"
#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::numeric {

// The level of exact silence. It is not a floor: a tiny positive level reads lower.
inline constexpr double kSilenceDb = -120.0;

// dB form of a linear peak or RMS, rounded to 0.01; a value not above 0 is silence.
inline double amplitude_to_db(double linear) {
  return linear > 0.0 ? round_to(20.0 * std::log10(linear), 100.0) : kSilenceDb;
}

// amplitude_to_db for a threshold fixed at compile time. The 0.01 rounding hides
// the last-bit differences between constant_log10 and the C library's log10.
consteval double constant_amplitude_to_db(double linear) {
  return linear > 0.0 ? constant_round(20.0 * constant_log10(linear) * 100.0) / 100.0 : kSilenceDb;
}

}  // namespace quenbar::audio::numeric
