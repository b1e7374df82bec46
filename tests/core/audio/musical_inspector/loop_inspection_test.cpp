/*
 * Checks how inspect_loop() judges whether a sound can repeat without a gap or a click. One test
 * keeps the ends silent and varies duration and tempo, which exercises the count of beats and
 * bars, the drift and the tolerance. The other varies the samples at the two ends, which exercises
 * the jump at the seam. The two judgements meet in the status: either a late end or a risky seam
 * is enough for Attention.
 */
#include "core/audio/musical_inspector/loop_inspection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quenbar::audio::musical_inspector {
namespace {

// Silent, level ends give a jump of 0, so only duration and tempo decide the status in the table
// below.
const std::vector<double> smooth_head{0.0, 0.0};
const std::vector<double> smooth_tail{0.0, 0.0};

TEST(LoopInspection, JudgesWholeBeatsAgainstTheDuration) {
  struct Case {
    const char* name;
    double duration;
    std::optional<double> tempo;
    LoopInspectionResult expected;
  };
  using S = LoopInspectionStatus;
  // The expected values run status, beats, bars, drift in ms, tolerance in ms, jump, jump
  // threshold, risk. Beats are duration x tempo / 60, rounded, and at least 1: 2.03 s at 120 is
  // 4.06, so 4 beats or 2.0 s, and the drift is 30 ms. The tolerance is 4 % of a beat up to 25 ms:
  // 20 ms at 120, 10 ms at 240, and 40 cut to 25 at 60. In the 0.25 s case one beat lasts 1500 ms,
  // hence a drift of 1250. Bars are given only when the beats divide by 4.
  const Case cases[] = {
      {"2 s at 120: one bar", 2.0, 120.0, {S::GoodCandidate, 4U, 1U, 0.0, 20.0, 0.0, 0.08, false}},
      {"2.03 s at 120: 30 ms late",
       2.03,
       120.0,
       {S::Attention, 4U, 1U, 30.0, 20.0, 0.0, 0.08, false}},
      {"60 BPM: tolerance clamped to 25 ms",
       4.0,
       60.0,
       {S::GoodCandidate, 4U, 1U, 0.0, 25.0, 0.0, 0.08, false}},
      {"240 BPM: tolerance 10 ms",
       1.0,
       240.0,
       {S::GoodCandidate, 4U, 1U, 0.0, 10.0, 0.0, 0.08, false}},
      {"6 beats make no whole bar",
       3.0,
       120.0,
       {S::GoodCandidate, 6U, std::nullopt, 0.0, 20.0, 0.0, 0.08, false}},
      {"8 beats make 2 bars", 4.0, 120.0, {S::GoodCandidate, 8U, 2U, 0.0, 20.0, 0.0, 0.08, false}},
      {"at least one beat",
       0.25,
       40.0,
       {S::Attention, 1U, std::nullopt, 1250.0, 25.0, 0.0, 0.08, false}},
      {"exactly 60 s is judged",
       60.0,
       120.0,
       {S::GoodCandidate, 120U, 30U, 0.0, 20.0, 0.0, 0.08, false}},
      {"60.5 s is too long",
       60.5,
       120.0,
       {S::NotApplicable, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0, 0.08,
        false}},
      {"70 s with a tempo",
       70.0,
       120.0,
       {S::NotApplicable, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0, 0.08,
        false}},
      {"0.2 s is too short",
       0.2,
       120.0,
       {S::NotApplicable, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0, 0.08,
        false}},
      {"10 s without a tempo",
       10.0,
       std::nullopt,
       {S::TempoUnavailable, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0, 0.08,
        false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inspect_loop(smooth_head, smooth_tail, c.duration, c.tempo), c.expected);
  }
}

TEST(LoopInspection, MeasuresTheJumpWhereTheEndMeetsTheStart) {
  const std::vector<double> head{0.0, 0.01, 0.3};
  const std::vector<double> tail{0.2, 0.49, 0.5};
  const LoopInspectionResult jump = inspect_loop(head, tail, 2.0, 120.0);
  // The step from 0.5 down to 0.0 is -0.5, while the slope at both ends is +0.01. The signal
  // misses where it was heading by 0.51, more than the bare step.
  EXPECT_EQ(jump.boundary_discontinuity, 0.51);
  EXPECT_TRUE(jump.boundary_risk);
  EXPECT_EQ(jump.status, LoopInspectionStatus::Attention) << "whatever the drift";
  EXPECT_EQ(jump.timing_drift_ms, 0.0);

  // The slopes at both ends are discounted: a ramp that wraps onto itself is smooth.
  const LoopInspectionResult ramp =
      inspect_loop(std::vector<double>{0.02, 0.03}, std::vector<double>{0.0, 0.01}, 2.0, 120.0);
  // Here the step from 0.01 to 0.02 equals the slope at both ends, so nothing remains.
  EXPECT_EQ(ramp.boundary_discontinuity, 0.0);
  EXPECT_FALSE(ramp.boundary_risk);

  // Exactly at the threshold is a risk; the boundary is reported whatever the status.
  const LoopInspectionResult edge = inspect_loop(
      std::vector<double>{0.0, 0.0}, std::vector<double>{-0.08, -0.08}, 70.0, std::nullopt);
  EXPECT_EQ(edge.boundary_discontinuity, 0.08);
  EXPECT_TRUE(edge.boundary_risk);
  // Length is checked before tempo: 70 s without a tempo is NotApplicable, not TempoUnavailable.
  EXPECT_EQ(edge.status, LoopInspectionStatus::NotApplicable);

  const LoopInspectionResult one_sample =
      inspect_loop(std::vector<double>{0.9}, std::vector<double>{-0.9}, 2.0, 120.0);
  // A single sample has no slope, so no jump is measured, even though the ends lie 1.8 apart.
  EXPECT_EQ(one_sample.boundary_discontinuity, 0.0);
  EXPECT_EQ(one_sample.boundary_threshold, 0.08);
}

}  // namespace
}  // namespace quenbar::audio::musical_inspector
