#pragma once

namespace quenbar::audio::numeric {

// Compile-time forms of the few functions that derived constants need, as the
// standard library's are not constant expressions before C++26. Each agrees with
// the C library to within a few units in the last place on the ranges used here.

// Rounds halves away from zero, as std::round, for |value| below 2^62.
consteval double constant_round(double value) {
  const auto whole = static_cast<double>(static_cast<long long>(value));
  const double rest = value - whole;
  if (rest >= 0.5) {
    return whole + 1.0;
  }
  if (rest <= -0.5) {
    return whole - 1.0;
  }
  return whole;
}

// Natural logarithm of a positive finite value: halves or doubles it into
// [sqrt(1/2), sqrt(2)], then sums the series of 2·atanh((m - 1) / (m + 1)).
consteval double constant_ln(double value) {
  constexpr double kLn2 = 0.693147180559945309417232121458176568;
  constexpr double kSqrt2 = 1.41421356237309504880168872420969808;
  int exponent = 0;
  while (value > kSqrt2) {
    value /= 2.0;
    ++exponent;
  }
  while (value < kSqrt2 / 2.0) {
    value *= 2.0;
    --exponent;
  }
  const double z = (value - 1.0) / (value + 1.0);
  const double z2 = z * z;
  double term = z;
  double sum = 0.0;
  for (int k = 1; k < 80; k += 2) {
    sum += term / k;
    term *= z2;
  }
  return 2.0 * sum + exponent * kLn2;
}

consteval double constant_log10(double value) {
  constexpr double kLn10 = 2.30258509299404568401799145468436421;
  return constant_ln(value) / kLn10;
}

// e to the power x for |x| below about 700: x = n·ln 2 + r with |r| <= ln 2 / 2,
// the series of e^r, then n doublings or halvings.
consteval double constant_exp(double x) {
  constexpr double kLn2 = 0.693147180559945309417232121458176568;
  const double n = constant_round(x / kLn2);
  const double r = x - n * kLn2;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k < 30; ++k) {
    term *= r / k;
    sum += term;
  }
  for (int i = 0; i < n; ++i) {
    sum *= 2.0;
  }
  for (int i = 0; i > n; --i) {
    sum /= 2.0;
  }
  return sum;
}

namespace detail {

// |value·value - target| without rounding the product (Dekker's split), for
// values whose square lies near the target.
constexpr double square_miss(double value, double target) {
  const double scaled = value * 134217729.0;  // 2^27 + 1
  const double high = scaled - (scaled - value);
  const double low = value - high;
  const double product = value * value;
  const double error = ((high * high - product) + 2.0 * high * low) + low * low;
  const double miss = (product - target) + error;
  return miss < 0.0 ? -miss : miss;
}

// The distance from a positive normal value to the next larger double.
constexpr double unit_in_last_place(double value) {
  double power = 1.0;
  while (power * 2.0 <= value) {
    power *= 2.0;
  }
  while (power > value) {
    power /= 2.0;
  }
  return power / 4503599627370496.0;  // 2^52
}

}  // namespace detail

// Square root of a positive normal value, correctly rounded as std::sqrt: Newton's
// iteration from above until it settles, then the nearest of it and its neighbours.
consteval double constant_sqrt(double value) {
  double root = value > 1.0 ? value : 1.0;
  for (;;) {
    const double next = (root + value / root) / 2.0;
    if (next >= root) {
      break;
    }
    root = next;
  }
  const double step = detail::unit_in_last_place(root);
  double best = root;
  if (detail::square_miss(root - step, value) < detail::square_miss(best, value)) {
    best = root - step;
  }
  if (detail::square_miss(root + step, value) < detail::square_miss(best, value)) {
    best = root + step;
  }
  return best;
}

// 10 to the power x.
consteval double constant_pow10(double x) {
  constexpr double kLn10 = 2.30258509299404568401799145468436421;
  return constant_exp(x * kLn10);
}

}  // namespace quenbar::audio::numeric
