#pragma once

#include <cmath>

namespace quenbar::audio::metrics {

// What a stored sample stands for when it is not a number: NaN is silence and ±infinity
// full scale, so a damaged float file reads as clipping, never as silence. Every finite
// value is kept as it is. The one rule for analysis, spectrum and playback alike.
inline double finite_sample(double value) {
  if (std::isfinite(value)) {
    return value;
  }
  return std::isnan(value) ? 0.0 : std::copysign(1.0, value);
}

}  // namespace quenbar::audio::metrics
