/*
 * Works out the two K-weighting sections for one sample rate. The parts of both designs that do
 * not depend on the rate are folded into constants at compile time, leaving the angle, its sine
 * and its cosine to each call. The result holds coefficients alone, in the sign convention of
 * run_biquad, which subtracts the a1 and a2 terms.
 */
#include "core/audio/metrics/k_weighting_filter.hpp"

#include <cmath>
#include <numbers>

#include "core/audio/numeric/constant_math.hpp"

namespace quenbar::audio::metrics {

namespace {

// The usual biquad high-shelf and high-pass designs of the audio-equalizer cookbook;
// their parameters are fixed, and every rate's coefficients follow from them.
constexpr double kShelfFrequencyHz = 1681.974450955533;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kHighPassFrequencyHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

constexpr double kShelfOmegaTimesRate = 2.0 * std::numbers::pi * kShelfFrequencyHz;
constexpr double kShelfTwoQ = 2.0 * kShelfQ;
// Dividing by 40 instead of 20 gives the square root of the shelf's amplitude gain, about 1.259;
// high frequencies end up raised by its square, about 1.585.
constexpr double kShelfA = numeric::constant_pow10(kShelfGainDb / 40.0);
constexpr double kShelfAPlusOne = kShelfA + 1.0;
constexpr double kShelfAMinusOne = kShelfA - 1.0;
constexpr double kShelfTwoA = 2.0 * kShelfA;
constexpr double kShelfTwoSqrtA = 2.0 * numeric::constant_sqrt(kShelfA);

constexpr double kHighPassOmegaTimesRate = 2.0 * std::numbers::pi * kHighPassFrequencyHz;
constexpr double kHighPassTwoQ = 2.0 * kHighPassQ;

BiquadCoefficients shelf_for(double fs) {
  // The corner's angle per sample, about 0.22 rad at 48000 Hz.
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
  // b0, b1 and b2 stand as 1 : -2 : 1 and sum to zero, so a constant offset in the input dies
  // away.
  k.b0 = (1.0 + c) / 2.0 / a0;
  k.b1 = -(1.0 + c) / a0;
  k.b2 = k.b0;
  k.a1 = -2.0 * c / a0;
  k.a2 = (1.0 - alpha) / a0;
  return k;
}

}  // namespace

// The rate must be above 0: dividing by 0 makes the angle infinite and the coefficients NaN.
KWeightingFilter KWeightingFilter::for_rate(std::uint32_t sample_rate) {
  const auto fs = static_cast<double>(sample_rate);
  return KWeightingFilter{shelf_for(fs), high_pass_for(fs)};
}

}  // namespace quenbar::audio::metrics
