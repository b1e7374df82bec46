#include "core/audio/numeric/constant_math.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "core/audio/numeric/compile_time_table.hpp"

namespace quenbar::audio::numeric {
namespace {

// Inputs of the derived constants and values around them, including ones
// whose root Newton's iteration alone leaves one place too low (2, 0.5).
constexpr std::array kSqrtInputs = {2.0, 0.5, 3.0, 1e-6, 1.2589140960092773, 1e6, 0.7};

TEST(ConstantMath, SquareRootIsCorrectlyRounded) {
  constexpr auto at_compile_time = testing::at_compile_time(
      kSqrtInputs, [](double x) consteval { return constant_sqrt(x); });
  for (std::size_t i = 0; i < kSqrtInputs.size(); ++i) {
    EXPECT_EQ(at_compile_time[i], std::sqrt(kSqrtInputs[i])) << kSqrtInputs[i];
  }
}

constexpr std::array kExponents = {0.0, 0.099996, -6.9309, 1.5, -3.0, 2.0};

TEST(ConstantMath, PowersAgreeWithTheLibrary) {
  constexpr auto power = testing::at_compile_time(
      kExponents, [](double x) consteval { return constant_pow10(x); });
  for (std::size_t i = 0; i < kExponents.size(); ++i) {
    const double expected = std::pow(10.0, kExponents[i]);
    EXPECT_NEAR(power[i], expected, expected * 1e-13) << kExponents[i];
  }
}

// One consteval table per test: clang 14 crashes on two in one function.
TEST(ConstantMath, LogarithmsUndoPowers) {
  constexpr auto logarithm = testing::at_compile_time(
      kExponents, [](double x) consteval { return constant_log10(constant_pow10(x)); });
  for (std::size_t i = 0; i < kExponents.size(); ++i) {
    EXPECT_NEAR(logarithm[i], kExponents[i], 1e-13) << kExponents[i];
  }
}

TEST(ConstantMath, RoundsHalvesAwayFromZero) {
  static_assert(constant_round(2.5) == 3.0);
  static_assert(constant_round(-2.5) == -3.0);
  static_assert(constant_round(2.4999999999999996) == 2.0);
  static_assert(constant_round(-2193.82) == -2194.0);
  static_assert(constant_round(0.49) == 0.0);
}

}  // namespace
}  // namespace quenbar::audio::numeric
