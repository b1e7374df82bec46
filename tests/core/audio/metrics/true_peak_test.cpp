#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/metrics/test_signals.hpp"

namespace quenbar::audio::metrics {
namespace {

// The true-peak signals of the loudness meter conformance tests, synthesised
// at 48 kHz and measured through the whole engine. The tones fade in and out
// over 10 ms: a tone that starts or stops abruptly is a step, and the
// interpolator rightly finds the overshoot of that step (up to 0.7 dB here),
// which is not what these cases measure.
TEST(TruePeak, ConformanceSignals) {
  struct Case {
    std::string name;
    double frequency;
    double phase_degrees;
    double amplitude;
    double expected_dbtp;
  };
  const std::vector<Case> cases = {
      {"fs/4 at 0 degrees", 12000.0, 0.0, 0.5, -6.0},
      {"fs/4 at 45 degrees", 12000.0, 45.0, 0.5, -6.0},
      {"fs/6 at 60 degrees", 8000.0, 60.0, 0.5, -6.0},
      {"fs/8 at 67.5 degrees", 6000.0, 67.5, 0.5, -6.0},
      // Its samples sit at +-0.997, inside full scale, so clamping leaves
      // them alone and the peak between them reads above 0 dBTP.
      {"fs/4 at 45 degrees, amplitude 1.41", 12000.0, 45.0, 1.41, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t frames = 96000;
    const std::size_t fade = 480;
    const auto tone = testing::sine(c.frequency, c.amplitude, 48000, c.phase_degrees);
    const AudioAnalysisResult r =
        testing::analyse(48000, 2, frames, [&](std::size_t f, std::size_t ch) {
          const double edge = static_cast<double>(std::min(f, frames - 1 - f));
          return std::min(edge / static_cast<double>(fade), 1.0) * tone(f, ch);
        });
    EXPECT_LE(r.true_peak_dbtp, c.expected_dbtp + 0.2);
    EXPECT_GE(r.true_peak_dbtp, c.expected_dbtp - 0.4);
    EXPECT_GE(r.true_peak_dbtp, r.sample_peak_dbfs);
  }
}

TEST(TruePeak, CountsTheSamplesThemselves) {
  // The interpolated values around a lone sample stay below it (the largest
  // tap is 0.972); the sample itself still counts.
  const AudioAnalysisResult impulse = testing::analyse(
      48000, 1, 200, [](std::size_t f, std::size_t) { return f == 100 ? -1.0 : 0.0; });
  EXPECT_EQ(impulse.true_peak, 1.0);
  EXPECT_EQ(impulse.true_peak_dbtp, 0.0);

  const AudioAnalysisResult step = testing::analyse(
      48000, 1, 200, [](std::size_t f, std::size_t) { return f >= 100 ? 0.9 : 0.0; });
  EXPECT_GT(step.true_peak, step.sample_peak);
}

TEST(TruePeak, StreamEndIsTreatedAsSilence) {
  // A quarter-rate sine cut off right after two samples of the same sign: the
  // peak between them is only produced once the interpolator is flushed.
  const auto tone = testing::sine(12000.0, 0.9, 48000, 45.0);
  const std::size_t frames = 4002;
  const AudioAnalysisResult cut = testing::analyse(48000, 1, frames, tone);
  const AudioAnalysisResult padded =
      testing::analyse(48000, 1, frames + 12,
                       [&](std::size_t f, std::size_t c) { return f < frames ? tone(f, c) : 0.0; });
  EXPECT_EQ(cut.true_peak, padded.true_peak);
  EXPECT_GT(cut.true_peak, cut.sample_peak);
}

}  // namespace
}  // namespace quenbar::audio::metrics
