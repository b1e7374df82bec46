#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/metrics/test_signals.hpp"

namespace quenbar::audio::metrics {
namespace {

// The true peak is shared out by channel between the level threads; a peak
// between the samples of any one channel must reach the result, with the same
// bits as measuring every channel inline.
TEST(LevelWorker, TruePeakOfEveryChannelCountsWhereverItIsMeasured) {
  struct Case {
    std::uint16_t channels;
    std::size_t loud_channel;
  };
  const std::vector<Case> cases = {{2, 0}, {2, 1}, {3, 2}, {6, 0}, {6, 3}, {6, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.channels << " channels, loud " << c.loud_channel);
    // A quarter-rate sine at 45 degrees: its samples sit at 0.64, the peaks
    // between them at 0.9. It fades in and out, so the stream's ends add no
    // peak of their own. The other channels are quiet noise.
    const std::size_t frames = 96000;
    const auto tone = testing::sine(12000.0, 0.9, 48000, 45.0);
    testing::Noise noise(c.channels);
    const std::vector<double> samples =
        testing::interleaved(frames, c.channels, [&](std::size_t f, std::size_t ch) {
          const double edge = static_cast<double>(std::min(f, frames - 1 - f));
          return ch == c.loud_channel ? std::min(edge / 480.0, 1.0) * tone(f, ch)
                                      : 0.1 * noise.next();
        });
    AnalysisAccumulator threaded(48000, c.channels, ConsumerPlacement::worker_thread,
                                 MeasurementScope::levels_only);
    AnalysisAccumulator inline_engine(48000, c.channels, ConsumerPlacement::caller_thread,
                                      MeasurementScope::levels_only);
    threaded.push_frames(samples);
    inline_engine.push_frames(samples);
    const AudioAnalysisResult measured = std::move(threaded).finish();
    EXPECT_GT(measured.true_peak, 0.89);
    EXPECT_LT(measured.sample_peak, 0.7);
    EXPECT_EQ(measured, std::move(inline_engine).finish());
  }
}

TEST(LevelWorker, DroppedMidStreamStopsItsThreads) {
  for (const std::uint16_t channels : std::vector<std::uint16_t>{1, 2, 6}) {
    SCOPED_TRACE(channels);
    testing::Noise noise(channels);
    const std::vector<double> samples = testing::interleaved(
        200000, channels, [&](std::size_t, std::size_t) { return noise.next(); });
    AnalysisAccumulator engine(48000, channels, MeasurementScope::levels_only);
    engine.push_frames(samples);
  }
}

}  // namespace
}  // namespace quenbar::audio::metrics
