/*
 * Feeds synthetic signals to AnalysisAccumulator and checks the levels, loudness, true peak,
 * correlation and block counts it reports. Samples go in through push_frame, push_frames or
 * push_block, which can be mixed on one accumulator, and finish, called on an rvalue, ends the run
 * and yields the result, so the block lists are read before it. Several tests use the result of
 * one way of feeding as the expected value for another and compare whole results for exact
 * equality.
 */
#include "core/audio/metrics/analysis_accumulator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/metrics/test_signals.hpp"
#include "core/audio/numeric/rounding.hpp"
#include "core/json/reader.hpp"
#include "core/json/record.hpp"
#include "core/json/writer.hpp"

namespace quenbar::audio::metrics {
namespace {

using testing::accumulate;
using testing::analyse;
using testing::interleaved;
using testing::Noise;
using testing::SampleFn;
using testing::sine;

constexpr std::uint32_t k48k = 48000;

// 100000 frames of noise in a crescendo, so the true peak keeps rising through the stream.
std::vector<double> crescendo_noise(std::uint16_t channels) {
  Noise noise(channels);
  return interleaved(100000, channels, [&](std::size_t f, std::size_t) {
    // The gain rises linearly, 0.6 at frame 50000 and above 1.0 from frame 83334 on. Each sample
    // draws its own noise value, so the channels differ.
    return 1.2 * static_cast<double>(f) / 100000.0 * noise.next();
  });
}

struct SineCase {
  std::string name;
  std::uint16_t channels;
  double amplitude;
  double sample_peak_dbfs;
  double rms_dbfs;
  double integrated_lufs;
  std::optional<double> stereo_correlation;
};

TEST(AnalysisAccumulator, TenSecondsOf997HzSine) {
  // A sine's RMS lies 3.01 dB below its peak, and an amplitude of 0.1 takes off another 20 dB,
  // hence -23.01. Loudness adds the power of the channels, so two equal ones read 3.01 dB above
  // mono: -3.27 + 3.01 = -0.26.
  const std::vector<SineCase> cases = {
      // The cookbook K-weighting reads -3.27, not the -3.01 of the standard's table.
      {"mono full scale", 1, 1.0, 0.0, -3.01, -3.27, std::nullopt},
      {"stereo full scale", 2, 1.0, 0.0, -3.01, -0.26, 1.0},
      {"stereo at 0.1", 2, 0.1, -20.0, -23.01, -20.26, 1.0},
  };
  for (const SineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 997 shares no factor with 48000, so the samples of one second fall on 48000 different phases
    // and the sample peak comes very close to the real crest.
    AnalysisAccumulator accumulator = accumulate(
        k48k, c.channels, interleaved(480000, c.channels, sine(997.0, c.amplitude, k48k)));
    EXPECT_EQ(accumulator.momentary_blocks().size(), 96U);
    EXPECT_EQ(accumulator.short_term_blocks().size(), 7U);
    const AudioAnalysisResult r = std::move(accumulator).finish();
    // Exact comparison works because the decibel figures come out rounded to two decimals: -3.0103
    // reads as -3.01.
    EXPECT_EQ(r.sample_peak_dbfs, c.sample_peak_dbfs);
    EXPECT_EQ(r.rms_dbfs, c.rms_dbfs);
    EXPECT_EQ(r.integrated_lufs, c.integrated_lufs);
    EXPECT_EQ(r.loudness_range_lu, 0.0);
    EXPECT_EQ(r.stereo_correlation, c.stereo_correlation);
    EXPECT_EQ(r.true_peak_oversampling_factor, 4);
    EXPECT_EQ(r.sample_frames, 480000U);
    EXPECT_EQ(r.duration_seconds, 10.0);
    ASSERT_TRUE(r.musical_analysis.has_value());
  }
}

TEST(AnalysisAccumulator, ExactSilence) {
  const AudioAnalysisResult r =
      analyse(k48k, 2, 480000, [](std::size_t, std::size_t) { return 0.0; });
  EXPECT_EQ(r.sample_peak, 0.0);
  EXPECT_EQ(r.rms, 0.0);
  EXPECT_EQ(r.true_peak, 0.0);
  // Zero has no logarithm, so exact silence is given the fixed value -120 and the field remains a
  // number.
  EXPECT_EQ(r.sample_peak_dbfs, -120.0);
  EXPECT_EQ(r.rms_dbfs, -120.0);
  EXPECT_EQ(r.true_peak_dbtp, -120.0);
  // These fields are optional and stay empty, as silence offers no loudness to average and no
  // energy to correlate.
  EXPECT_FALSE(r.integrated_lufs.has_value());
  EXPECT_FALSE(r.loudness_range_lu.has_value());
  EXPECT_FALSE(r.stereo_correlation.has_value());
}

TEST(AnalysisAccumulator, TinyLevelsReadBelowMinus120) {
  // One 24-bit step is not silence.
  const double step = std::ldexp(1.0, -23);
  const AudioAnalysisResult r =
      analyse(k48k, 1, 100, [&](std::size_t f, std::size_t) { return f == 50 ? step : 0.0; });
  // 20 * log10(2^-23) is -138.47, so the -120 for silence is not a floor for other levels.
  EXPECT_EQ(r.sample_peak_dbfs, -138.47);
}

TEST(AnalysisAccumulator, BlocksNeedWindowPlusHopLessOneFrame) {
  struct Case {
    std::size_t frames;
    std::size_t momentary_blocks;
    std::size_t short_term_blocks;
  };
  // The first momentary block appears at 19200 + 4800 - 1 = 23999 frames (400 ms window, 100 ms
  // hop), and one more every 4800 frames, so 28799 gives two. Short-term blocks start at 144000 +
  // 48000 - 1 = 191999 and follow every 48000. Each pair of rows is one frame too few, then just
  // enough.
  const std::vector<Case> cases = {
      {23998, 0, 0},   {23999, 1, 0},   {28798, 1, 0},   {28799, 2, 0},
      {191998, 35, 0}, {191999, 36, 1}, {239998, 45, 1}, {239999, 46, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    AnalysisAccumulator accumulator =
        accumulate(k48k, 1, interleaved(c.frames, 1, sine(997.0, 0.5, k48k)));
    EXPECT_EQ(accumulator.momentary_blocks().size(), c.momentary_blocks);
    EXPECT_EQ(accumulator.short_term_blocks().size(), c.short_term_blocks);
    const AudioAnalysisResult r = std::move(accumulator).finish();
    // One momentary block is enough for an integrated value, but a range needs at least two
    // short-term blocks to have a spread.
    EXPECT_EQ(r.integrated_lufs.has_value(), c.momentary_blocks > 0);
    EXPECT_EQ(r.loudness_range_lu.has_value(), c.short_term_blocks > 1);
  }
}

TEST(AnalysisAccumulator, LoudnessRangeHasNoRelativeGate) {
  // 20 s at -6 dBFS, then 20 s at -56 dBFS: a relative gate would drop the
  // quiet blocks; here only the absolute gate applies, so the range is wide.
  const AudioAnalysisResult r = analyse(k48k, 1, 40 * k48k, [](std::size_t f, std::size_t) {
    const double amplitude = f < 20 * k48k ? 0.5 : 0.0016;
    return amplitude * std::sin(2.0 * std::numbers::pi * 997.0 * static_cast<double>(f) / 48000.0);
  });
  ASSERT_TRUE(r.loudness_range_lu.has_value());
  // The halves lie 20 * log10(0.5 / 0.0016) = 49.9 dB apart, so a range above 45 is possible only
  // if the quiet blocks count.
  EXPECT_GT(*r.loudness_range_lu, 45.0);
  ASSERT_TRUE(r.integrated_lufs.has_value());
  // Half amplitude lowers the full-scale mono reading by 6.02: -3.27 - 6.02 = -9.29. With the
  // quiet half averaged in, the result would be about 3 dB lower.
  EXPECT_NEAR(*r.integrated_lufs, -9.29, 0.05);  // the quiet half is gated out
}

TEST(AnalysisAccumulator, StereoCorrelation) {
  struct Case {
    std::string name;
    std::uint16_t channels;
    SampleFn sample;
    std::optional<double> expected;
  };
  const auto s = sine(440.0, 0.5, k48k);
  Noise noise(7);
  // Holds one value for each of the 48000 frames analysed below, so other[f] stays in range.
  std::vector<double> other(48000);
  for (double& v : other) {
    v = noise.next();
  }
  // Only the first two channels are correlated: noise in a third leaves -1.0 untouched. A silent
  // channel gives no value instead of 0, since the division by its energy is undefined.
  const std::vector<Case> cases = {
      {"identical", 2, [&](std::size_t f, std::size_t) { return s(f, 0); }, 1.0},
      {"negated", 2, [&](std::size_t f, std::size_t c) { return c == 1 ? -s(f, 0) : s(f, 0); },
       -1.0},
      {"silent second channel", 2,
       [&](std::size_t f, std::size_t c) { return c == 1 ? 0.0 : s(f, 0); }, std::nullopt},
      {"mono", 1, [&](std::size_t f, std::size_t) { return s(f, 0); }, std::nullopt},
      {"third channel ignored", 3,
       [&](std::size_t f, std::size_t c) {
         return c == 2 ? other[f] : (c == 1 ? -s(f, 0) : s(f, 0));
       },
       -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(analyse(k48k, c.channels, 48000, c.sample).stereo_correlation, c.expected);
  }
}

TEST(AnalysisAccumulator, SixChannelsWeightTheFourthAndFifthBy141) {
  const auto s = sine(997.0, 0.5, k48k);
  AnalysisAccumulator mono = accumulate(k48k, 1, interleaved(48000, 1, s));
  const std::vector<double> weights = {1.0, 1.0, 1.0, 1.41, 1.41, 1.0};
  for (std::size_t loud = 0; loud < 6; ++loud) {
    SCOPED_TRACE(loud);
    // With one channel playing and five silent, each block must equal the mono block times that
    // channel's weight.
    AnalysisAccumulator six =
        accumulate(k48k, 6, interleaved(48000, 6, [&](std::size_t f, std::size_t c) {
                     return c == loud ? s(f, 0) : 0.0;
                   }));
    ASSERT_EQ(six.momentary_blocks().size(), mono.momentary_blocks().size());
    for (std::size_t b = 0; b < mono.momentary_blocks().size(); ++b) {
      // The blocks hold linear power, not decibels, so a weight is a plain factor and the
      // tolerance scales with the value.
      EXPECT_NEAR(six.momentary_blocks()[b], weights[loud] * mono.momentary_blocks()[b],
                  1e-12 * mono.momentary_blocks()[b]);
    }
  }
}

TEST(AnalysisAccumulator, SamplesBeyondFullScaleAreClamped) {
  const auto over = [](std::size_t f, std::size_t) { return f % 2 == 0 ? 1.5 : -2.0; };
  const auto full = [](std::size_t f, std::size_t) { return f % 2 == 0 ? 1.0 : -1.0; };
  const AudioAnalysisResult a = analyse(k48k, 1, 30000, over);
  const AudioAnalysisResult b = analyse(k48k, 1, 30000, full);
  EXPECT_EQ(a.sample_peak, 1.0);
  EXPECT_EQ(a.sample_peak_dbfs, 0.0);
  // Clamping turns 1.5 and -2.0 into 1.0 and -1.0, the other signal exactly. These comparisons
  // would fail if only the sample peak were clamped.
  EXPECT_EQ(a.rms, b.rms);
  EXPECT_EQ(a.true_peak, b.true_peak);
  EXPECT_EQ(a.integrated_lufs, b.integrated_lufs);
}

TEST(AnalysisAccumulator, QuarterRateSineHasHigherTruePeak) {
  // At 12 kHz there are four samples per cycle, and a 45 degree start puts them all at 0.707 of
  // the crest, or -3.01 dB. The crest between them is found only by oversampling.
  const AudioAnalysisResult r = analyse(k48k, 1, 48000, sine(12000.0, 1.0, k48k, 45.0));
  EXPECT_EQ(r.sample_peak_dbfs, -3.01);
  EXPECT_GT(r.true_peak_dbtp, r.sample_peak_dbfs);
  EXPECT_NEAR(r.true_peak_dbtp, 0.0, 0.3);
}

TEST(AnalysisAccumulator, FramesOfTheWrongLengthChangeNothing) {
  Noise noise(3);
  const std::vector<double> samples =
      interleaved(30000, 2, [&](std::size_t, std::size_t) { return 0.8 * noise.next(); });
  AnalysisAccumulator with_strays(k48k, 2);
  // The strays are at full scale, so a single one let in would change the levels as well as the
  // frame count.
  const std::vector<double> stray = {1.0, 1.0, 1.0};
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    with_strays.push_frame(std::span<const double>(samples.data() + i, 2));
    with_strays.push_frame(std::span<const double>(stray.data(), 3));
    with_strays.push_frame(std::span<const double>(stray.data(), 1));
  }
  with_strays.push_frame({});
  EXPECT_EQ(std::move(with_strays).finish(), analyse(k48k, 2, samples));
}

TEST(AnalysisAccumulator, DurationIsUnrounded) {
  struct Case {
    std::uint32_t rate;
    std::size_t frames;
    double seconds;
  };
  // 1000 / 48000 is compared to the last digit; rounded to milliseconds it would be 0.021.
  const std::vector<Case> cases = {{44100, 44100, 1.0}, {48000, 1000, 0.020833333333333332}};
  for (const Case& c : cases) {
    const AudioAnalysisResult r =
        analyse(c.rate, 1, c.frames, [](std::size_t, std::size_t) { return 0.25; });
    EXPECT_EQ(r.duration_seconds, c.seconds);
  }
}

TEST(AnalysisAccumulator, NanCountsAsZeroAndInfinityAsFullScaleEverywhere) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Noise noise(11);
  std::vector<double> clean =
      interleaved(60000, 2, [&](std::size_t, std::size_t) { return 0.5 * noise.next(); });
  std::vector<double> dirty = clean;
  for (std::size_t i = 0; i < dirty.size(); i += 997) {
    // The damage cycles through NaN, +infinity and -infinity. As 997 is odd, the hits alternate
    // between the two channels, so six in a row put each kind into both. The clean copy gets the
    // value each should be read as.
    dirty[i] = (i / 997) % 3 == 0 ? nan : ((i / 997) % 3 == 1 ? inf : -inf);
    clean[i] = (i / 997) % 3 == 0 ? 0.0 : ((i / 997) % 3 == 1 ? 1.0 : -1.0);
  }
  const AudioAnalysisResult expected = analyse(k48k, 2, clean);

  // Frame by frame and as blocks alike; the problem map and the musical
  // inspector are part of the comparison.
  EXPECT_EQ(analyse(k48k, 2, dirty), expected);
  AnalysisAccumulator blocks(k48k, 2);
  blocks.push_frames(dirty);
  EXPECT_EQ(std::move(blocks).finish(), expected);

  // Every member stays a number, so the record reads back.
  const json::Value written = json::write(expected);
  EXPECT_EQ(json::read<AudioAnalysisResult>(json::parse(json::write_compact(written))), expected);
}

TEST(AnalysisAccumulator, BlocksGiveTheSameResultAsSingleFrames) {
  for (const std::uint16_t channels : std::vector<std::uint16_t>{1, 2, 3, 6}) {
    SCOPED_TRACE(channels);
    const std::vector<double> samples = crescendo_noise(channels);
    const AudioAnalysisResult expected = analyse(44100, channels, samples);

    AnalysisAccumulator blocks(44100, channels);
    std::size_t offset = 0;
    // Pieces of 1, 4, 13, 40 and more frames make the calls end at ever different places inside
    // the engine's blocks. Multiplying by the channel count keeps frames whole.
    for (std::size_t size = 1; offset < samples.size(); size = size * 3 + 1) {
      const std::size_t n = std::min(size * channels, samples.size() - offset);
      blocks.push_frames(std::span<const double>(samples.data() + offset, n));
      offset += n;
    }
    EXPECT_EQ(std::move(blocks).finish(), expected);
  }
}

TEST(AnalysisAccumulator, WholeBlocksTakenWithoutCopyingGiveTheSameResult) {
  for (const std::uint16_t channels : std::vector<std::uint16_t>{1, 2, 3, 6}) {
    SCOPED_TRACE(channels);
    const std::vector<double> samples = crescendo_noise(channels);
    const AudioAnalysisResult expected = analyse(44100, channels, samples);

    AnalysisAccumulator engine(44100, channels);
    const std::size_t block_frames = AnalysisAccumulator::block_frames_for(channels);
    std::size_t offset = 0;
    std::size_t taken = 0;
    for (std::size_t piece = 0; offset < samples.size(); ++piece) {
      // Whole blocks, but the 6th piece is 7 frames and the 10th the rest of a
      // block, so the blocks between are off the engine's boundaries and copied.
      std::size_t frames = block_frames;
      if (piece == 5) {
        frames = 7;
      } else if (piece == 9) {
        frames = block_frames - 7;
      }
      const std::size_t n = std::min(frames * channels, samples.size() - offset);
      std::vector<double> buffer(samples.begin() + static_cast<std::ptrdiff_t>(offset),
                                 samples.begin() + static_cast<std::ptrdiff_t>(offset + n));
      const double* before = buffer.data();
      engine.push_block(buffer);
      // A changed pointer means the engine kept this buffer's storage and left another in its
      // place; an unchanged one means the samples were copied.
      taken += buffer.data() != before ? 1 : 0;
      offset += n;
    }
    // Equal results alone would also pass if each block were copied, so the count proves that the
    // path without copying ran.
    EXPECT_GT(taken, 10U);
    EXPECT_EQ(std::move(engine).finish(), expected);
  }
}

TEST(AnalysisAccumulator, LevelsOnlyGiveTheSameLevelsWithoutMapOrInspector) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const std::uint16_t channels : std::vector<std::uint16_t>{1, 2, 3, 6}) {
    SCOPED_TRACE(channels);
    std::vector<double> samples = crescendo_noise(channels);
    for (std::size_t i = 0; i < samples.size(); i += 4999) {
      samples[i] = (i / 4999) % 2 == 0 ? nan : -inf;
    }
    // The full run is stripped of its map, markers and inspector, so every remaining field has to
    // match the levels-only run.
    AudioAnalysisResult expected = analyse(44100, channels, samples);
    expected.overview.clear();
    expected.issue_markers.clear();
    expected.musical_analysis.reset();

    // Frame by frame, in pieces, and in whole blocks taken without copying.
    const std::size_t block = AnalysisAccumulator::block_frames_for(channels) * channels;
    AnalysisAccumulator levels(44100, channels, MeasurementScope::levels_only);
    std::size_t offset = 0;
    for (; offset < 10 * channels; offset += channels) {
      levels.push_frame(std::span<const double>(samples.data() + offset, channels));
    }
    // Completes the block begun by the ten single frames, so that the buffers below start on a
    // block boundary.
    levels.push_frames(std::span<const double>(samples.data() + offset, block - offset));
    offset = block;
    while (offset < samples.size()) {
      const std::size_t n = std::min(block, samples.size() - offset);
      std::vector<double> buffer(samples.begin() + static_cast<std::ptrdiff_t>(offset),
                                 samples.begin() + static_cast<std::ptrdiff_t>(offset + n));
      // The earlier calls were given NaN and infinity as they are; here they are replaced first,
      // by the same rule. Finite values stay unchanged, even beyond full scale.
      for (double& s : buffer) {
        s = std::isfinite(s) ? s : (std::isnan(s) ? 0.0 : (s < 0 ? -1.0 : 1.0));
      }
      levels.push_block(buffer);
      offset += n;
    }
    EXPECT_EQ(std::move(levels).finish(), expected);
  }
}

TEST(AnalysisAccumulator, BlockWithTrailingPartialFrameIgnoresIt) {
  const std::vector<double> samples = {0.1, 0.2, 0.3, 0.4, 0.5};
  AnalysisAccumulator accumulator(k48k, 2);
  accumulator.push_frames(samples);
  const AudioAnalysisResult r = std::move(accumulator).finish();
  // Five samples make two stereo frames, and the 0.5 left over must not reach the peak either.
  EXPECT_EQ(r.sample_frames, 2U);
  EXPECT_EQ(r.sample_peak, 0.4);
}

TEST(AnalysisAccumulator, DegenerateShapesDoNotFail) {
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
  };
  for (const Case& c : {Case{0, 2}, Case{48000, 0}, Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    AnalysisAccumulator accumulator(c.rate, c.channels);
    // With zero channels this frame is empty, which is then the right length, so each push still
    // counts.
    const std::vector<double> frame(c.channels, 0.5);
    for (int i = 0; i < 30000; ++i) {
      accumulator.push_frame(frame);
    }
    accumulator.push_frames(std::vector<double>(c.channels * 100, 0.25));
    const AudioAnalysisResult r = std::move(accumulator).finish();
    // The block of 100 frames is an empty span when there are no channels, so it adds nothing:
    // 30000 frames instead of 30100.
    EXPECT_EQ(r.sample_frames, c.channels == 0 ? 30000U : 30100U);
    // Without a sample rate, frames have no place in time, so the duration is zero and the map
    // stays empty.
    if (c.rate == 0) {
      EXPECT_EQ(r.duration_seconds, 0.0);
      EXPECT_TRUE(r.overview.empty());
      EXPECT_TRUE(r.issue_markers.empty());
    } else {
      // The problem map saw every frame, empty ones included.
      ASSERT_FALSE(r.overview.empty());
      // The map's times are rounded to milliseconds while the duration is not, so the duration is
      // rounded before comparing.
      EXPECT_EQ(r.overview.back().end_seconds, numeric::round_to(r.duration_seconds, 1000.0));
    }
    // Every required member is a number, or the record would not read back.
    EXPECT_EQ(json::read<AudioAnalysisResult>(json::parse(json::write_compact(json::write(r)))), r);
  }
}

}  // namespace
}  // namespace quenbar::audio::metrics
