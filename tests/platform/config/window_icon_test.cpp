#include "platform/config/window_icon.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace quenbar::platform::config {
namespace {

using Rgba = std::array<int, 4>;

Rgba pixel_at(int x, int y) {
  const auto pixels = window_icon_rgba();
  const std::size_t at = (static_cast<std::size_t>(y) * kWindowIconSize + x) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

// Points of the drawing that tell a wrong channel order, a flipped or shifted image, a
// premultiplied table or an empty one apart from the icon.
TEST(WindowIcon, HoldsTheBrandMarkAsStraightRgbaRowsFromTheTop) {
  EXPECT_EQ(window_icon_rgba().size(), 4096u);
  struct Case {
    const char* what;
    int x, y;
    Rgba expected;
  };
  const Case cases[] = {
      {"transparent corner outside the rounded tile", 0, 0, {0, 0, 0, 0}},
      {"transparent bottom corner", 31, 31, {0, 0, 0, 0}},
      {"ink tile above the bars", 16, 4, {0x0b, 0x0d, 0x10, 255}},
      {"short pulse bar, bottom left", 10, 22, {0x20, 0xd6, 0xc7, 255}},
      {"tall paper bar, near its top", 15, 11, {0xf4, 0xf7, 0xf6, 255}},
      {"accent bar, bottom right", 21, 22, {0xff, 0x5c, 0x68, 255}},
  };
  for (const Case& c : cases) {
    const Rgba got = pixel_at(c.x, c.y);
    for (int channel = 0; channel < 4; ++channel) {
      EXPECT_LE(std::abs(got[channel] - c.expected[channel]), 2)
          << c.what << ", channel " << channel << " at " << c.x << "," << c.y;
    }
  }
}

}  // namespace
}  // namespace quenbar::platform::config
