/*
 * Assembles integers from raw bytes one at a time, so the result depends neither on the host's
 * byte order nor on the pointer's alignment. The caller must supply as many readable bytes as the
 * integer holds.
 */
#pragma once

#include <cstdint>

namespace quenbar::audio::formats {

enum class ByteOrder { Little, Big };

// Bytes 12 34 (hex) give 0x3412 as Little and 0x1234 as Big.
inline std::uint16_t load_u16(const std::uint8_t* p, ByteOrder order) {
  return order == ByteOrder::Little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                                    : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t load_u32(const std::uint8_t* p, ByteOrder order) {
  if (order == ByteOrder::Little) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  // Each byte is widened before shifting; otherwise it would promote to int, and a shift by 24
  // could reach the sign bit.
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

inline std::uint64_t load_u64_be(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    v = (v << 8) | p[i];
  }
  return v;
}

}  // namespace quenbar::audio::formats
