/*
 * Feeds ProgressThrottle a dense run of values and checks that it thins them out, keeps their
 * order and sends the final 1.0 once.
 */
#include "core/audio/analysis/progress_throttle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quenbar::audio::analysis {
namespace {

TEST(ProgressThrottle, KeepsFirstAndFinalAndAboutOnePerPercent) {
  std::vector<double> sent;
  ProgressThrottle throttle([&](double value) { sent.push_back(value); });
  for (int i = 0; i <= 100000; ++i) {
    // The factor ends the loop at 0.999, so the explicit 1.0 below is the first final report.
    throttle(i / 100000.0 * 0.999);
  }
  throttle(0.5);  // late reports never move backwards
  throttle(1.0);
  throttle(1.0);  // nothing after the final report
  ASSERT_GE(sent.size(), 3u);
  EXPECT_LE(sent.size(), 102u);
  EXPECT_EQ(sent.front(), 0.0);
  EXPECT_EQ(sent.back(), 1.0);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 1.0), 1);
  EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
}

}  // namespace
}  // namespace quenbar::audio::analysis
