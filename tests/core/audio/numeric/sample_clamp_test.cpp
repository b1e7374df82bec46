#include "core/audio/numeric/sample_clamp.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace quenbar::audio::numeric {
namespace {

struct ClampCase {
  double sample;
  double expected;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

const std::vector<ClampCase> kFiniteAndInfiniteCases = {
    {0.25, 0.25},     {-0.75, -0.75}, {1.0, 1.0},       {-1.0, -1.0},
    {1.0000001, 1.0}, {-3.0, -1.0},   {kInfinity, 1.0}, {-kInfinity, -1.0},
};

// Decoders clamp float samples, the measures doubles: the same rule at both widths.
TEST(SampleClamp, LimitsToFullScale) {
  for (const ClampCase& c : kFiniteAndInfiniteCases) {
    EXPECT_EQ(clamp_unit(c.sample), c.expected) << c.sample;
    EXPECT_EQ(clamp_sample(c.sample), c.expected) << c.sample;
    EXPECT_EQ(clamp_sample(static_cast<float>(c.sample)), static_cast<float>(c.expected))
        << c.sample;
  }
}

TEST(SampleClamp, NanIsSilenceOnlyForClampSample) {
  for (const double nan : {std::nan(""), -std::nan("")}) {
    EXPECT_EQ(clamp_sample(nan), 0.0);
    EXPECT_EQ(clamp_sample(static_cast<float>(nan)), 0.0F);
    // The measures' two-lane loops let a NaN through; clamp_unit matches them.
    EXPECT_TRUE(std::isnan(clamp_unit(nan)));
  }
}

}  // namespace
}  // namespace quenbar::audio::numeric
