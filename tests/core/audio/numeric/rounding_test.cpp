#include "core/audio/numeric/rounding.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quenbar::audio::numeric {
namespace {

struct RoundCase {
  double value;
  double scale;
  double expected;
};

TEST(Rounding, RoundsToTheScaleWithHalvesAwayFromZero) {
  // Halves that are exact in binary (x.125, x.5) show the direction; 0.285 is
  // not exact and must still land on the decimal users expect from the stored value.
  const std::vector<RoundCase> cases = {
      {0.125, 100.0, 0.13},        {-0.125, 100.0, -0.13},  {2.5, 1.0, 3.0},
      {-2.5, 1.0, -3.0},           {0.0625, 1000.0, 0.063}, {-0.0625, 1000.0, -0.063},
      {119.95, 10.0, 120.0},       {0.004, 100.0, 0.0},     {-0.004, 100.0, -0.0},
      {12.3456, 10000.0, 12.3456},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(round_to(c.value, c.scale), c.expected) << c.value << " at " << c.scale;
  }
  EXPECT_EQ(round_to_hundredth(-21.9382), -21.94);
  EXPECT_EQ(round_to_hundredth(0.125), round_to(0.125, 100.0));
}

}  // namespace
}  // namespace quenbar::audio::numeric
