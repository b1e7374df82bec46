/*
 * Feeds ten-byte extended floats to the parser and checks the integer rate it returns or the
 * ReadFault it throws. Accepted values go through the rate lambda; refused ones go through
 * message, which calls rate, checks the fault's kind and hands back its text.
 */
#include "core/audio/formats/aiff/extended_sample_rate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/formats/common/read_fault.hpp"

namespace quenbar::audio::formats::aiff {
namespace {

TEST(ExtendedSampleRate, ConvertsAndRefuses) {
  const auto rate = [](const testing::Bytes& bytes) {
    std::array<std::uint8_t, 10> raw{};
    // The copy is bounded by the input alone, so no caller may pass more than ten bytes.
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    return parse_extended_sample_rate(raw);
  };
  EXPECT_EQ(rate(testing::ext80(44100)), 44100u);
  EXPECT_EQ(rate(testing::ext80(48000)), 48000u);
  EXPECT_EQ(rate(testing::ext80(22050.5)), 22051u);  // halves away from zero
  EXPECT_EQ(rate(testing::ext80(0.4)), 0u);          // refused later as a zero parameter
  EXPECT_EQ(rate(testing::ext80(4294967295.0)), 4294967295u);

  const auto message = [&](const testing::Bytes& bytes) {
    try {
      rate(bytes);
    } catch (const ReadFault& fault) {
      EXPECT_EQ(fault.kind(), ReadFault::Kind::Corrupted);
      return fault.message();
    }
    return std::string("no failure");
  };
  testing::Bytes negative = testing::ext80(44100);
  // The top bit of the first byte is the sign, which makes this -44100.
  negative[0] |= 0x80;
  EXPECT_EQ(message(negative), "AIFF sample rate is invalid.");
  EXPECT_EQ(message(testing::Bytes(10, 0)), "AIFF sample rate is invalid.");
  testing::Bytes zero_mantissa = testing::ext80(44100);
  std::fill(zero_mantissa.begin() + 2, zero_mantissa.end(), 0);
  EXPECT_EQ(message(zero_mantissa), "AIFF sample rate is invalid.");
  // 2^32 is one more than the largest rate accepted above.
  EXPECT_EQ(message(testing::ext80(4294967296.0)), "AIFF sample rate is outside supported range.");
  // An all-ones exponent with only the top mantissa bit set is infinity.
  EXPECT_EQ(message({0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}),
            "AIFF sample rate is outside supported range.");
}

}  // namespace
}  // namespace quenbar::audio::formats::aiff
