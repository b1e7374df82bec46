/*
 * Checks the conversion of linear amplitudes to decibels in two steps: the runtime function
 * against known levels, then the compile-time one against the runtime function.
 */
#include "core/audio/numeric/decibels.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "core/audio/numeric/compile_time_table.hpp"

namespace quenbar::audio::numeric {
namespace {

struct LevelCase {
  double linear;
  double expected_db;
};

TEST(Decibels, AmplitudeLevelsRoundToHundredthsAndSilenceIsFixed) {
  const std::vector<LevelCase> cases = {
      {1.0, 0.0},
      {0.5, -6.02},
      {2.0, 6.02},
      {0.08, -21.94},
      // Not a floor: a tiny level reads below silence.
      {1e-7, -140.0},
      {0.0, kSilenceDb},
      {-0.5, kSilenceDb},
      {-0.0, kSilenceDb},
  };
  // Exact comparison works because results are rounded: 20 x log10(0.08) = -21.938 becomes -21.94.
  for (const LevelCase& c : cases) {
    EXPECT_EQ(amplitude_to_db(c.linear), c.expected_db) << c.linear;
  }
}

// The final 0.0 makes the compile-time function take the silence case too, where no logarithm
// exists.
constexpr std::array kThresholds = {1.0, 0.999, 0.5, 0.08, 0.0316227766, 1e-3, 1e-6, 3.0, 0.0};

TEST(Decibels, CompileTimeLevelsEqualTheRuntimeOnes) {
  constexpr auto at_compile_time = testing::at_compile_time(
      kThresholds, [](double linear) consteval { return constant_amplitude_to_db(linear); });
  for (std::size_t i = 0; i < kThresholds.size(); ++i) {
    EXPECT_EQ(at_compile_time[i], amplitude_to_db(kThresholds[i])) << kThresholds[i];
  }
}

}  // namespace
}  // namespace quenbar::audio::numeric
