/*
 * Recomputes the engine's measurements with slow, direct formulas and compares them without
 * tolerance. Each sample is made finite and clamped, then feeds the peaks, the sum of squares and
 * two filter stages; the frame's summed energy enters two sliding windows that emit blocks.
 * Floating-point rounding depends on the order of operations, so rearranging the arithmetic here
 * can break equality even where the algebra agrees. The filter coefficients, interpolation table
 * and loudness functions come from the included headers, so the test compares how they are
 * applied, not their values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/metrics/finite_sample.hpp"
#include "core/audio/metrics/k_weighting_filter.hpp"
#include "core/audio/metrics/loudness.hpp"
#include "core/audio/metrics/test_signals.hpp"
#include "core/audio/metrics/true_peak_interpolator.hpp"

namespace quenbar::audio::metrics {
namespace {

// The frame step written the plain way: every interpolated value computed,
// two separate windows, one sample at a time. The engine must give the same
// bits.
struct ReferenceModel {
  // Windows of 0.4 s and 3 s, advanced by 0.1 s and 1 s. At 44100 Hz that is 17640 and 132300
  // frames with hops of 4410 and 44100. The minimum of 1 keeps `window` from dividing by zero at
  // tiny rates.
  ReferenceModel(std::uint32_t rate, std::size_t channel_count)
      : channels(channel_count),
        filter(KWeightingFilter::for_rate(rate)),
        state(channel_count, std::vector<double>(4, 0.0)),
        history(channel_count, std::deque<double>(kTruePeakTaps, 0.0)),
        momentary_frames(std::max<std::size_t>(
            static_cast<std::size_t>(std::round(static_cast<double>(rate) * 0.4)), 1)),
        momentary_hop(std::max<std::size_t>(
            static_cast<std::size_t>(std::round(static_cast<double>(rate) * 0.1)), 1)),
        short_term_frames(std::max<std::size_t>(
            static_cast<std::size_t>(std::round(static_cast<double>(rate) * 3.0)), 1)),
        short_term_hop(std::max<std::size_t>(rate, 1)) {}

  // One pop and one push keep the history at kTruePeakTaps values, which start as zeros. Each
  // phase then gives one filtered value, and the largest magnitude over all channels is kept.
  void interpolate(std::size_t c, double x) {
    history[c].pop_back();
    history[c].push_front(x);  // history[c][j] is x[n - j]
    for (std::size_t k = 0; k < kTruePeakOversampling; ++k) {
      double y = 0.0;
      for (std::size_t j = 0; j < kTruePeakTaps; ++j) {
        y += kTruePeakPhases[k][j] * history[c][j];
      }
      true_peak = std::max(true_peak, std::abs(y));
    }
  }

  void push(const double* frame) {
    double e = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
      // finite_sample has to run first, because clamp lets a NaN through and it would then stay in
      // the running sums and the filter state.
      const double x = std::clamp(finite_sample(frame[c]), -1.0, 1.0);
      sample_peak = std::max(sample_peak, std::abs(x));
      sum_of_squares += x * x;
      interpolate(c, x);
      // Counts the sample itself as well, so the true peak cannot be lower than the sample peak.
      true_peak = std::max(true_peak, std::abs(x));
      // Slots 0 and 1 hold the shelf's memory, 2 and 3 the high-pass's. The second stage filters
      // the output of the first.
      double y = run_biquad(filter.shelf, x, state[c][0], state[c][1]);
      y = run_biquad(filter.high_pass, y, state[c][2], state[c][3]);
      const double g = channels >= 5 && (c == 3 || c == 4) ? 1.41 : 1.0;
      // The square is formed before weighting; (g * y) * y could round differently.
      e += g * (y * y);
    }
    if (channels >= 2) {
      const double l = std::clamp(finite_sample(frame[0]), -1.0, 1.0);
      const double r = std::clamp(finite_sample(frame[1]), -1.0, 1.0);
      left += l * l;
      right += r * r;
      cross += l * r;
    }
    // Runs once per frame, after every channel has added its share to `e`.
    window(momentary, momentary_sum, momentary_frames, momentary_hop, momentary_counter,
           momentary_blocks, e);
    window(short_term, short_term_sum, short_term_frames, short_term_hop, short_term_counter,
           short_term_blocks, e);
  }

  // Keeps a running sum by adding the newest energy and subtracting the oldest. Summing the window
  // afresh would leave different rounding errors and so different bits.
  static void window(std::deque<double>& values, double& sum, std::size_t length, std::size_t hop,
                     std::size_t& counter, std::vector<double>& blocks, double e) {
    values.push_back(e);
    sum += e;
    if (values.size() > length) {
      sum -= values.front();
      values.pop_front();
    }
    // The counter stands still until the window is full. With length 17640 and hop 4410, the count
    // reaches 1 at frame 17640 and the first block appears at frame 22049, then one every 4410
    // frames.
    if (values.size() == length && ++counter == hop) {
      blocks.push_back(sum / static_cast<double>(length));
      counter = 0;
    }
  }

  // Call once, after the last push. Feeding kTruePeakTaps - 1 zeros moves the final sample through
  // every tap position, so peaks near the end are caught. The sums and windows do not see this
  // padding.
  void finish() {
    for (std::size_t i = 0; i + 1 < kTruePeakTaps; ++i) {
      for (std::size_t c = 0; c < channels; ++c) {
        interpolate(c, 0.0);
      }
    }
  }

  std::size_t channels;
  KWeightingFilter filter;
  std::vector<std::vector<double>> state;
  std::vector<std::deque<double>> history;
  double sample_peak = 0.0;
  double sum_of_squares = 0.0;
  double true_peak = 0.0;
  double left = 0.0;
  double right = 0.0;
  double cross = 0.0;
  std::size_t momentary_frames;
  std::size_t momentary_hop;
  std::size_t short_term_frames;
  std::size_t short_term_hop;
  std::deque<double> momentary;
  std::deque<double> short_term;
  double momentary_sum = 0.0;
  double short_term_sum = 0.0;
  std::size_t momentary_counter = 0;
  std::size_t short_term_counter = 0;
  std::vector<double> momentary_blocks;
  std::vector<double> short_term_blocks;
};

TEST(AnalysisAccumulator, MatchesThePlainFormulasBitForBit) {
  struct Case {
    std::string name;
    std::uint32_t rate;
    std::uint16_t channels;
    std::size_t frames;
  };
  const std::vector<Case> cases = {
      {"mono 44.1 kHz", 44100, 1, 300000},
      {"stereo 48 kHz", 48000, 2, 300000},
      {"5.1 at 22.05 kHz", 22050, 6, 120000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Noise in bursts that grow past full scale, with a few non-finite samples.
    testing::Noise noise(c.channels);
    const std::vector<double> samples =
        testing::interleaved(c.frames, c.channels, [&](std::size_t f, std::size_t ch) {
          // Hits the very first sample, then in mono every 50021st frame, six samples in all.
          if ((f * 7 + ch) % 50021 == 0) {
            return std::nan("");
          }
          // Rises towards 1.3 over the stream, while a slow swing between 0 and 1, about 62800
          // frames long, shapes the bursts.
          const double envelope = 1.3 * static_cast<double>(f) / static_cast<double>(c.frames) *
                                  (0.5 + 0.5 * std::sin(static_cast<double>(f) * 1e-4));
          return envelope * noise.next();
        });

    ReferenceModel model(c.rate, c.channels);
    for (std::size_t i = 0; i < samples.size(); i += c.channels) {
      model.push(samples.data() + i);
    }
    model.finish();

    AnalysisAccumulator accumulator(c.rate, c.channels);
    accumulator.push_frames(samples);
    // The blocks are copied out before finish, which consumes the accumulator.
    EXPECT_EQ(std::vector<double>(accumulator.momentary_blocks().begin(),
                                  accumulator.momentary_blocks().end()),
              model.momentary_blocks);
    EXPECT_EQ(std::vector<double>(accumulator.short_term_blocks().begin(),
                                  accumulator.short_term_blocks().end()),
              model.short_term_blocks);
    const AudioAnalysisResult r = std::move(accumulator).finish();

    EXPECT_EQ(r.sample_peak, model.sample_peak);
    EXPECT_EQ(r.true_peak, model.true_peak);
    // Divides by the samples of all channels, not by frames: 600000 for the stereo case.
    EXPECT_EQ(r.rms, std::sqrt(model.sum_of_squares / static_cast<double>(samples.size())));
    EXPECT_EQ(r.integrated_lufs, integrated_loudness(model.momentary_blocks));
    EXPECT_EQ(r.loudness_range_lu, loudness_range(model.short_term_blocks));
    if (c.channels >= 2) {
      // Only the first two channels count, also for 5.1. The clamp absorbs rounding that could
      // carry the ratio just past 1.
      EXPECT_EQ(r.stereo_correlation,
                std::clamp(model.cross / std::sqrt(model.left * model.right), -1.0, 1.0));
    }
  }
}

}  // namespace
}  // namespace quenbar::audio::metrics
