#pragma once

#include <cmath>

namespace quenbar::audio::musical_inspector {

// Rounds to the nearest multiple of 1/scale, halves away from zero.
inline double round_to(double value, double scale) {
  return std::round(value * scale) / scale;
}

inline double round_to_hundredth(double value) {
  return round_to(value, 100.0);
}

}  // namespace quenbar::audio::musical_inspector
