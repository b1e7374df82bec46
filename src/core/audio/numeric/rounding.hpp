#pragma once

#include <cmath>

namespace quenbar::audio::numeric {

// Rounds to a multiple of 1/scale (scale 100 gives 0.01) with halves away from
// zero: multiply, round, divide, so the stored decimals are the ones users see.
inline double round_to(double value, double scale) {
  return std::round(value * scale) / scale;
}

inline double round_to_hundredth(double value) {
  return round_to(value, 100.0);
}

}  // namespace quenbar::audio::numeric
