#include "core/audio/metrics/k_weighting_filter.hpp"

#include <cmath>

namespace quenbar::audio::metrics {

namespace {

// Shelf: 1681.974450955533 Hz, Q 0.7071752369554196, gain 3.999843853973347 dB.
constexpr double kShelfOmegaTimesRate = 10568.157157295256;
constexpr double kShelfTwoQ = 1.4143504739108392;
constexpr double kShelfA = 1.2589140960092773;
constexpr double kShelfAPlusOne = 2.2589140960092773;
constexpr double kShelfAMinusOne = 0.2589140960092773;
constexpr double kShelfTwoA = 2.5178281920185546;
constexpr double kShelfTwoSqrtA = 2.2440268233773653;

// High pass: 38.13547087602444 Hz, Q 0.5003270373238773.
constexpr double kHighPassOmegaTimesRate = 239.6122302906118;
constexpr double kHighPassTwoQ = 1.0006540746477546;

BiquadCoefficients shelf_for(double fs) {
  const double w = kShelfOmegaTimesRate / fs;
  const double s = std::sin(w);
  const double c = std::cos(w);
  const double alpha = s / kShelfTwoQ;
  const double a0 = kShelfAPlusOne - kShelfAMinusOne * c + kShelfTwoSqrtA * alpha;
  BiquadCoefficients k;
  k.b0 = kShelfA * (kShelfAPlusOne + kShelfAMinusOne * c + kShelfTwoSqrtA * alpha) / a0;
  k.b1 = -kShelfTwoA * (kShelfAMinusOne + kShelfAPlusOne * c) / a0;
  k.b2 = kShelfA * (kShelfAPlusOne + kShelfAMinusOne * c - kShelfTwoSqrtA * alpha) / a0;
  k.a1 = 2.0 * (kShelfAMinusOne - kShelfAPlusOne * c) / a0;
  k.a2 = (kShelfAPlusOne - kShelfAMinusOne * c - kShelfTwoSqrtA * alpha) / a0;
  return k;
}

BiquadCoefficients high_pass_for(double fs) {
  const double w = kHighPassOmegaTimesRate / fs;
  const double s = std::sin(w);
  const double c = std::cos(w);
  const double alpha = s / kHighPassTwoQ;
  const double a0 = 1.0 + alpha;
  BiquadCoefficients k;
  k.b0 = (1.0 + c) / 2.0 / a0;
  k.b1 = -(1.0 + c) / a0;
  k.b2 = k.b0;
  k.a1 = -2.0 * c / a0;
  k.a2 = (1.0 - alpha) / a0;
  return k;
}

}  // namespace

KWeightingFilter KWeightingFilter::for_rate(std::uint32_t sample_rate) {
  const auto fs = static_cast<double>(sample_rate);
  return KWeightingFilter{shelf_for(fs), high_pass_for(fs)};
}

}  // namespace quenbar::audio::metrics
