#pragma once

#include <array>
#include <cstdint>

namespace quenbar::audio::formats::aiff {

// The sample rate of a COMM chunk: an 80-bit big-endian IEEE 754 extended float (sign,
// 15-bit exponent, 64-bit mantissa with explicit integer bit), rounded half away from zero
// to whole Hz. Throws ReadFault Corrupted "AIFF sample rate is invalid." or "AIFF sample
// rate is outside supported range.".
std::uint32_t parse_extended_sample_rate(const std::array<std::uint8_t, 10>& bytes);

}  // namespace quenbar::audio::formats::aiff
