/*
 * Checks how build_energy_profile() turns a list of frame energies and a time span into at most
 * twelve segments. The tests feed in energies made from chosen decibel levels, then read back each
 * segment's times, level and relative energy along with the range and the loudest segment. Others
 * pin down the grouping of frames, the floor for quiet segments and the inputs that give no
 * profile.
 */
#include "core/audio/musical_inspector/energy_profile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

// The inverse of 10 log10: 0 dB gives 1.0 and -10 dB gives 0.1. The divisor is 10, not 20, because
// these are energies rather than amplitudes.
double energy_at(double db) {
  return std::pow(10.0, db / 10.0);
}

TEST(EnergyProfile, OneSegmentPerFrameUpToTwelve) {
  const std::vector<double> five{energy_at(-20), energy_at(-10), energy_at(0), energy_at(-10),
                                 energy_at(-20)};
  const auto profile = build_energy_profile(five, 1.0);
  ASSERT_TRUE(profile);
  ASSERT_EQ(profile->segments.size(), 5U);
  const double expected_start[] = {0.0, 0.2, 0.4, 0.6, 0.8};
  // Each level is placed between the quietest and loudest segment: -10 dB lies 10 dB above the
  // lowest in a range of 20, hence 0.5.
  const double expected_relative[] = {0.0, 0.5, 1.0, 0.5, 0.0};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(profile->segments[i].start_seconds, expected_start[i]);
    EXPECT_EQ(profile->segments[i].relative_energy, expected_relative[i]);
  }
  EXPECT_EQ(profile->segments[4].end_seconds, 1.0);
  EXPECT_EQ(profile->segments[2].rms_dbfs, 0.0);
  EXPECT_EQ(profile->segments[0].rms_dbfs, -20.0);
  EXPECT_EQ(profile->dynamic_range_db, 20.0);
  EXPECT_EQ(profile->peak_segment_index, 2U);
}

TEST(EnergyProfile, ThirtyFramesMakeTwelveSegmentsOfTwoOrThree) {
  // Each frame a level of its own so the grouping shows in the segment means.
  std::vector<double> energies;
  for (int i = 0; i < 30; ++i) {
    energies.push_back(energy_at(-40.0 + i));
  }
  const auto profile = build_energy_profile(energies, 12.0);
  ASSERT_TRUE(profile);
  ASSERT_EQ(profile->segments.size(), 12U);
  // The expected level of frames first to last, both included. It averages the energies before
  // taking the logarithm, since a mean of the decibel values would come out lower, and rounds to
  // two decimals as the profile does.
  const auto level = [&](int first, int last) {
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
      sum += energies[static_cast<std::size_t>(i)];
    }
    return std::round(10.0 * std::log10(sum / (last - first + 1)) * 100.0) / 100.0;
  };
  // 30 frames over 12 segments is 2.5 each, and the bounds round down: 0, 2, 5, 7, 10 and so on,
  // with the last segment starting at 27 (27.5).
  EXPECT_EQ(profile->segments[0].rms_dbfs, level(0, 1));
  EXPECT_EQ(profile->segments[1].rms_dbfs, level(2, 4));
  EXPECT_EQ(profile->segments[2].rms_dbfs, level(5, 6));
  EXPECT_EQ(profile->segments[3].rms_dbfs, level(7, 9));
  EXPECT_EQ(profile->segments[11].rms_dbfs, level(27, 29));
  // Times split the span evenly and do not follow the frame bounds: segment 3 starts at 3 x 1 s,
  // although its first frame, 7, would lie at 2.8 s.
  EXPECT_EQ(profile->segments[3].start_seconds, 3.0);
  EXPECT_EQ(profile->segments[11].end_seconds, 12.0);
}

TEST(EnergyProfile, SteadyLevelsShareOneRelativeValue) {
  const std::vector<double> steady{energy_at(-12.0), energy_at(-12.05), energy_at(-12.1),
                                   energy_at(-12.0)};
  const auto profile = build_energy_profile(steady, 4.0);
  ASSERT_TRUE(profile);
  // The levels differ by only 0.1 dB. Scaling that to the full 0 to 1 would make a steady sound
  // look lively, so all segments get one fixed value.
  for (const auto& segment : profile->segments) {
    EXPECT_EQ(segment.relative_energy, 0.65);
  }
  EXPECT_LE(profile->dynamic_range_db, 0.1);
  EXPECT_EQ(profile->peak_segment_index, 3U) << "equal highest levels: the later segment";
}

TEST(EnergyProfile, FloorsSegmentsAtMinus72AndNeedsAFrameAboveMinus80) {
  const auto quiet_and_loud =
      build_energy_profile(std::vector<double>{0.0, energy_at(-100.0), energy_at(-6.0)}, 3.0);
  ASSERT_TRUE(quiet_and_loud);
  EXPECT_EQ(quiet_and_loud->segments[0].rms_dbfs, -72.0);
  EXPECT_EQ(quiet_and_loud->segments[1].rms_dbfs, -72.0);
  // The range is taken from the floored levels: -6 - (-72) = 66, not the 94 dB down to the -100 dB
  // frame.
  EXPECT_EQ(quiet_and_loud->dynamic_range_db, 66.0);

  // The limit itself passes: a single frame at exactly -80 dB is enough for a profile.
  EXPECT_TRUE(build_energy_profile(std::vector<double>{energy_at(-80.0)}, 1.0));
  EXPECT_FALSE(build_energy_profile(std::vector<double>{energy_at(-80.5), 0.0}, 1.0));
  EXPECT_FALSE(build_energy_profile(std::vector<double>{0.0, 0.0}, 1.0)) << "digital silence";
  EXPECT_FALSE(build_energy_profile(std::vector<double>{}, 1.0));
  EXPECT_FALSE(build_energy_profile(std::vector<double>{1.0}, 0.0)) << "no analysed span";
}

TEST(EnergyProfile, LastSegmentEndsAtTheAnalysedSpan) {
  const auto profile = build_energy_profile(std::vector<double>(3, 0.1), 10.0);
  ASSERT_TRUE(profile);
  // Times are rounded to two decimals: 10 / 3 gives 3.33 and 20 / 3 gives 6.67, while the last end
  // is exactly the span.
  EXPECT_EQ(profile->segments[0].end_seconds, 3.33);
  EXPECT_EQ(profile->segments[1].end_seconds, 6.67);
  EXPECT_EQ(profile->segments[2].end_seconds, 10.0);
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
