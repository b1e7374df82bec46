#include "core/audio/musical_inspector/transient_profile.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

std::vector<std::uint32_t> counts(const TransientProfile& profile) {
  std::vector<std::uint32_t> out;
  for (const auto& segment : profile.segments) {
    out.push_back(segment.event_count);
  }
  return out;
}

TEST(TransientProfile, CountsLocalPeaksReachedFromBelow) {
  // Peaks at 2 (plateau 2-3: only the first), 6 and 10; the edges never count.
  const std::vector<double> onsets{1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  const TransientProfile profile = build_transient_profile(onsets, 3, 6.0);
  EXPECT_EQ(profile.total_events, 3U);
  // Event i falls into segment i * 3 / 12.
  EXPECT_EQ(counts(profile), (std::vector<std::uint32_t>{1, 1, 1}));
  EXPECT_EQ(profile.events_per_second, 0.5);
  EXPECT_EQ(profile.segments[2].relative_density, 1.0);
  EXPECT_EQ(profile.segments[1].start_seconds, 2.0);
  EXPECT_EQ(profile.segments[2].end_seconds, 6.0);
}

TEST(TransientProfile, ThresholdIsTheLargestOfItsThreeForms) {
  // Mean 0.1, deviation 0.02: mean + 0.75 deviation is 0.115, but 1.5 x mean is
  // 0.15, so the 0.12 peaks stay below it.
  std::vector<double> alternating;
  for (int i = 0; i < 40; ++i) {
    alternating.push_back(i % 2 == 0 ? 0.08 : 0.12);
  }
  EXPECT_EQ(build_transient_profile(alternating, 12, 2.0).total_events, 0U);

  // All zero: the 1e-10 floor keeps flat silence free of events.
  EXPECT_EQ(build_transient_profile(std::vector<double>(20, 0.0), 12, 2.0).total_events, 0U);
}

TEST(TransientProfile, RelativeDensityAgainstTheBusiestSegment) {
  std::vector<double> onsets(40, 0.0);
  for (const std::size_t peak : {2U, 5U, 8U, 25U}) {
    onsets[peak] = 1.0;
  }
  const TransientProfile profile = build_transient_profile(onsets, 2, 4.0);
  EXPECT_EQ(counts(profile), (std::vector<std::uint32_t>{3, 1}));
  EXPECT_EQ(profile.segments[0].relative_density, 1.0);
  EXPECT_EQ(profile.segments[1].relative_density, 0.33);
  EXPECT_EQ(profile.events_per_second, 1.0);
}

TEST(TransientProfile, TooFewValuesGiveEmptySegments) {
  for (const std::vector<double>& onsets : {std::vector<double>{}, std::vector<double>{0.0, 1.0}}) {
    const TransientProfile profile = build_transient_profile(onsets, 1, 0.004);
    ASSERT_EQ(profile.segments.size(), 1U);
    EXPECT_EQ(profile.total_events, 0U);
    EXPECT_EQ(profile.segments[0].relative_density, 0.0);
    EXPECT_EQ(profile.events_per_second, 0.0);
  }
  // The span is taken as at least 0.01 s.
  EXPECT_EQ(build_transient_profile(std::vector<double>{0.0, 1.0, 0.0}, 1, 0.004).events_per_second,
            100.0);
  EXPECT_EQ(build_transient_profile(std::vector<double>{0.0, 1.0, 0.0}, 40, 1.0).segments.size(),
            12U);
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
