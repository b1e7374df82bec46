#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "core/audio/metrics/analysis_accumulator.hpp"

namespace quenbar::audio::metrics {
namespace {

// A file header may declare any 32-bit rate, and a tiny file can declare a huge one: the
// engine's memory must follow the frames it is given, not the rate it is told.
TEST(AnalysisAccumulator, AHugeDeclaredRateCostsOnlyTheFramesPushed) {
  for (std::uint32_t rate : {4'294'967'295u, 1'400'000'000u, 96'000u}) {
    SCOPED_TRACE(rate);
    AnalysisAccumulator accumulator(rate, 2);
    const std::array<double, 2> frame = {0.5, -0.5};
    for (int i = 0; i < 1000; ++i) {
      accumulator.push_frame(frame);
    }
    const AudioAnalysisResult result = std::move(accumulator).finish();
    EXPECT_EQ(result.sample_frames, 1000u);
    EXPECT_DOUBLE_EQ(result.sample_peak, 0.5);
    // No 400 ms gating block completes in 1000 frames at any of these rates.
    EXPECT_FALSE(result.integrated_lufs.has_value());
  }
}

}  // namespace
}  // namespace quenbar::audio::metrics
