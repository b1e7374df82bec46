/*
 * Writes small WAV files to a temporary directory and compares them in pairs, checking the level
 * match, the progress sequence and the errors that reach the caller. Side A is decoded and
 * analysed before side B, and the progress values expose that order. Comparison holds the cancel
 * flag and collects the reports.
 */
#include "core/audio/spectrum/compare_spectrum_files.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/audio/formats/audio_fixtures.hpp"

namespace quenbar::audio::spectrum {
namespace {

using testing::TempDir;

// Stereo 16-bit WAV of a few tones at the given amplitude.
testing::Bytes tones_wav(double amplitude, double seconds, std::uint32_t rate = 44100) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> samples;
  samples.reserve(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0.0;
    for (const double frequency : {80.0, 440.0, 1500.0, 3000.0, 8000.0}) {
      value += std::sin(2.0 * std::numbers::pi * frequency * t) / 5.0;
    }
    // Each of the five tones is divided by 5, so the sum stays within 1 and an amplitude of up to
    // 1.0 cannot overflow 16 bits.
    const auto sample = static_cast<std::int16_t>(std::lround(amplitude * value * 32767.0));
    samples.push_back(sample);
    samples.push_back(sample);
  }
  return testing::wav16(2, rate, samples);
}

// Reports pile up over several compare calls, so a test that examines progress needs a fresh
// object. The flag is read by the running comparison and has to be set beforehand.
struct Comparison {
  std::vector<double> progress;
  std::atomic<bool> cancel{false};

  SpectrumComparisonResult compare(const std::string& a, const std::string& b) {
    return compare_spectrum_files(a, b, cancel,
                                  [this](double value) { progress.push_back(value); });
  }
};

TEST(CompareSpectrumFiles, MatchesLevelsOfTwoFiles6DbApart) {
  const TempDir dir;
  const std::string quiet = dir.write("quiet.wav", tones_wav(0.25, 3.0));
  const std::string loud = dir.write("loud.wav", tones_wav(0.5, 3.0));
  Comparison run;
  const SpectrumComparisonResult result = run.compare(quiet, loud);
  // Doubling the amplitude is 6.02 dB, positive because B is the louder side. The band differences
  // stay near 0 because this offset is taken out of them.
  EXPECT_NEAR(result.a_to_b_level_match_db, 6.02, 0.011);
  for (const SpectrumBandDifference& band : result.band_differences) {
    ASSERT_TRUE(band.difference_db) << band.id;
    EXPECT_NEAR(*band.difference_db, 0.0, 0.011) << band.id;
  }
  EXPECT_EQ(result.a.sample_rate, 44100U);
  EXPECT_EQ(result.a.bins.size(), 72U);

  // The identical file against itself differs by nothing at all.
  const SpectrumComparisonResult same = run.compare(loud, loud);
  EXPECT_EQ(same.a_to_b_level_match_db, 0.0);
  for (const SpectrumBandDifference& band : same.band_differences) {
    // An empty optional does not equal 0.0, so this also demands a value for each band.
    EXPECT_EQ(band.difference_db, 0.0) << band.id;
  }
}

TEST(CompareSpectrumFiles, ReportsProgressAcrossBothSides) {
  const TempDir dir;
  const std::string a = dir.write("a.wav", tones_wav(0.5, 2.0));
  const std::string b = dir.write("b.wav", tones_wav(0.5, 1.0));
  Comparison run;
  run.compare(a, b);
  const std::vector<double>& p = run.progress;
  // A: 2 s -> 42 windows x 2 channels = 84 FFTs; B: 1 s -> 20 windows, 40 FFTs.
  ASSERT_GE(p.size(), 8U);
  EXPECT_EQ(p[0], 0.0);
  EXPECT_EQ(p[1], 0.05);
  EXPECT_EQ(p[2], 0.05);
  // The expected values repeat the arithmetic instead of giving a decimal result, because exact
  // comparison would notice a difference in the last bit.
  EXPECT_EQ(p[3], 0.05 + 0.4 * (8.0 / 84.0));
  // A ends at 0.45 and B's analysis begins at 0.55, so 0.5 marks the change of sides and anchors
  // the checks around it.
  const auto half = std::find(p.begin(), p.end(), 0.5);
  ASSERT_NE(half, p.end());
  EXPECT_EQ(*(half - 1), 0.05 + 0.4);
  EXPECT_EQ(*(half + 1), 0.55);
  EXPECT_EQ(*(half + 2), 0.55);
  EXPECT_EQ(*(p.end() - 2), 0.55 + 0.4);
  EXPECT_EQ(p.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
  // 0, 0.05 twice, A's 10 eighths and its last FFT, 0.5, 0.55 twice, B's 5
  // eighths (the last among them), 1.
  EXPECT_EQ(p.size(), 3U + 11U + 3U + 5U + 1U);
}

TEST(CompareSpectrumFiles, AnswersWithEachSidesFailure) {
  const TempDir dir;
  const std::string sound = dir.write("sound.wav", tones_wav(0.5, 1.0));
  const std::string silent = dir.write("silent.wav", tones_wav(0.0, 1.0));
  const std::string missing = (dir.path() / "missing.wav").string();

  Comparison decode_failure;
  try {
    decode_failure.compare(sound, missing);
    ADD_FAILURE() << "B does not exist";
  } catch (const pcm::PcmDecodeError& error) {
    EXPECT_EQ(error.kind(), pcm::PcmDecodeError::Kind::FileUnavailable);
  }

  Comparison silence;
  try {
    silence.compare(silent, sound);
    ADD_FAILURE() << "A is silent";
  } catch (const SpectrumError& error) {
    EXPECT_STREQ(error.what(), "The audio is silent; a spectrum is unavailable.");
  }
  // Silence is established after the last FFT of A, and no 0.5 follows, so B was not started.
  EXPECT_EQ(silence.progress.back(), 0.05 + 0.4) << "A was analysed to its end";

  Comparison cancelled;
  cancelled.cancel = true;
  try {
    cancelled.compare(sound, sound);
    ADD_FAILURE() << "cancelled before it began";
  } catch (const SpectrumError& error) {
    EXPECT_STREQ(error.what(), "Audio analysis was cancelled.");
  }
  EXPECT_EQ(cancelled.progress, std::vector<double>{0.0}) << "the flag is seen while A is decoded";
}

}  // namespace
}  // namespace quenbar::audio::spectrum
