#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quenbar::platform::config {

// The default window icon: the 32 x 32 application icon compiled into the executable.
inline constexpr int kWindowIconSize = 32;
inline constexpr std::size_t kWindowIconBytes = kWindowIconSize * kWindowIconSize * 4;

// Rows top to bottom, each pixel R, G, B, A (not premultiplied). Generated at build time
// from packaging/icons/32x32.png.
std::span<const std::uint8_t, kWindowIconBytes> window_icon_rgba();

}  // namespace quenbar::platform::config
