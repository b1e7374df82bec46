/*
 * Decodes the ten-byte sample rate in two stages: the raw fields are checked first, then the
 * scaled value is checked against the 32-bit range before it is rounded.
 */
#include "core/audio/formats/aiff/extended_sample_rate.hpp"

#include <cmath>

#include "core/audio/formats/common/byte_order.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/reader_texts.hpp"

namespace quenbar::audio::formats::aiff {

std::uint32_t parse_extended_sample_rate(const std::array<std::uint8_t, 10>& bytes) {
  const bool negative = (bytes[0] & 0x80) != 0;
  const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
  const std::uint64_t mantissa = load_u64_be(bytes.data() + 2);
  if (negative || exponent == 0 || mantissa == 0) {
    fail_corrupted(texts::kAiffRateInvalid);
  }
  // 16446 is the exponent bias 16383 plus the 63 fraction bits of the mantissa. For 44100 Hz the
  // exponent is 16398 and the mantissa is 44100 shifted left by 48, so scaling by 2^-48 gives
  // 44100.
  const double rate = std::ldexp(static_cast<double>(mantissa), exponent - 16446);
  // Must precede the cast, because converting an out-of-range double to an integer is undefined. A
  // huge exponent makes ldexp return infinity, which is caught here too.
  if (!std::isfinite(rate) || rate <= 0.0 || rate > 4294967295.0) {
    fail_corrupted(texts::kAiffRateOutOfRange);
  }
  return static_cast<std::uint32_t>(std::round(rate));
}

}  // namespace quenbar::audio::formats::aiff
