/*
 * Checks that load_source, which measures a file while it is still being decoded, gives the same
 * result as decoding first and calling measure_source afterwards, and that its levels equal those
 * of the full AnalysisAccumulator. Both comparisons ask for equal values, not near ones, over
 * files of several formats, channel counts and lengths, including empty and damaged float data. A
 * second test makes the decoder fail at the start and far into a file, and expects its error to
 * reach the caller.
 */
#include "core/audio/playback/load_source.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/measure_source.hpp"

namespace quenbar::audio::playback {
namespace {

// NaN never equals itself, so these comparisons fail even when both sides hold one: the file with
// NaN samples passes only if none is left in the levels or the samples.
void expect_same(const PlaybackSource& got, const PlaybackSource& want, const std::string& name) {
  // To the bit: matching compares these loudness values between slots.
  EXPECT_EQ(got.integrated_lufs, want.integrated_lufs) << name;
  EXPECT_EQ(got.loudness_range_lu, want.loudness_range_lu) << name;
  EXPECT_EQ(got.stereo_correlation, want.stereo_correlation) << name;
  EXPECT_EQ(got.sample_peak, want.sample_peak) << name;
  EXPECT_EQ(got.rms_dbfs, want.rms_dbfs) << name;
  EXPECT_EQ(got.true_peak_dbtp, want.true_peak_dbtp) << name;
  EXPECT_EQ(got.duration_seconds, want.duration_seconds) << name;
  EXPECT_EQ(got.decoded_path, want.decoded_path) << name;
  EXPECT_EQ(got.sample_rate, want.sample_rate) << name;
  EXPECT_EQ(got.channels, want.channels) << name;
  EXPECT_TRUE(got.samples == want.samples) << name;
}

// The levels the player keeps equal those of the full analysis, to the bit.
void expect_full_levels(const PlaybackSource& got, const pcm::PcmAudio& audio,
                        const std::string& name) {
  metrics::AnalysisAccumulator full(audio.sample_rate, audio.channels);
  // A float converts to double without rounding, so the full analysis sees the same sample values.
  full.push_frames(std::vector<double>(audio.samples.begin(), audio.samples.end()));
  const metrics::AudioAnalysisResult want = std::move(full).finish();
  EXPECT_EQ(got.integrated_lufs, want.integrated_lufs) << name;
  EXPECT_EQ(got.loudness_range_lu, want.loudness_range_lu) << name;
  EXPECT_EQ(got.stereo_correlation, want.stereo_correlation) << name;
  EXPECT_EQ(got.sample_peak, want.sample_peak) << name;
  EXPECT_EQ(got.rms_dbfs, want.rms_dbfs) << name;
  EXPECT_EQ(got.true_peak_dbtp, want.true_peak_dbtp) << name;
}

// A 32-bit float stereo WAV of a loud test signal with NaN, infinities and overs in it.
testing::Bytes damaged_float_wav(std::size_t frames) {
  const auto signal = testing::test_signal16(frames, 2);
  testing::Bytes data;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    // The factor 1.5 pushes loud samples past full scale: 24576 becomes 1.125, while 16384 becomes
    // 0.75.
    float s = 1.5F * static_cast<float>(signal[i]) / 32768.0F;
    // Samples 0, 3001 and 6002 become NaN, plus infinity and minus infinity, and then the round
    // starts again. As 3001 is odd, the bad values fall in the left and right channels by turns.
    if (i % 3001 == 0) {
      const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
      s = odd[(i / 3001) % 3];
    }
    testing::put_le(data, std::bit_cast<std::uint32_t>(s), 4);
  }
  return testing::riff_wave({testing::wav_fmt(3, 2, 44100, 8, 32), testing::chunk("data", data)});
}

std::vector<std::int32_t> widened(const std::vector<std::int16_t>& samples) {
  return {samples.begin(), samples.end()};
}

TEST(LoadSource, MeasuresWhileDecodingToTheSameBitsAsMeasuringAfterwardsAndInFull) {
  testing::TempDir dir;
  // Several decoded pieces, so the measuring thread runs beside the decoder.
  const auto stereo = testing::test_signal16(90000, 2);
  const auto six = testing::test_signal16(30000, 6, 48000);
  std::vector<std::string> files = {
      dir.write("stereo.wav", testing::wav16(2, 44100, stereo)),
      dir.write("mono.wav", testing::wav16(1, 22050, testing::test_signal16(70000, 1, 22050))),
      dir.write("six.wav", testing::wav16(6, 48000, six)),
      dir.write("short.wav", testing::wav16(2, 44100, testing::test_signal16(10, 2))),
      dir.write("empty.wav", testing::wav16(2, 44100, std::vector<std::int16_t>{})),
      dir.write("damaged-float.wav", damaged_float_wav(50000)),
  };
  const std::string flac = (dir.path() / "told.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, widened(stereo), 2, 16, 44100));
  files.push_back(flac);
  const std::string untold = (dir.path() / "untold.flac").string();
  ASSERT_TRUE(testing::write_flac(untold, widened(stereo), 2, 16, 44100));
  testing::clear_flac_total(untold);  // its length is learnt only by decoding it
  files.push_back(untold);
  // files[0] is the stereo WAV. Without an encoder the list just stays one entry shorter.
  if (const auto mp3 = testing::encode_mp3(files[0], (dir.path() / "stereo.mp3").string())) {
    files.push_back(*mp3);
  }

  for (const std::string& file : files) {
    const PlaybackSource want = measure_source(pcm::load_pcm_audio(file));
    // The added spaces must not show in the result: decoded_path has to equal that of the load
    // without them.
    const PlaybackSource got = load_source("  " + file + " ");
    expect_same(got, want, file);
    const pcm::PcmAudio audio = pcm::load_pcm_audio(file);
    // The full analysis is compared only where there is enough to measure; the empty file is left
    // to the comparison above.
    if (measurable(audio.sample_rate, audio.channels, audio.samples.size())) {
      expect_full_levels(got, audio, file);
    }
  }
  EXPECT_TRUE(load_source(files[0]).integrated_lufs.has_value());
  EXPECT_FALSE(load_source(files[4]).integrated_lufs.has_value()) << "no frames: not measured";
}

TEST(LoadSource, FailsAsTheDecoderDoesAlsoWhileMeasuring) {
  testing::TempDir dir;
  try {
    load_source((dir.path() / "gone.wav").string());
    FAIL() << "a missing file loaded";
  } catch (const pcm::PcmDecodeError& error) {
    EXPECT_EQ(error.kind(), pcm::PcmDecodeError::Kind::FileUnavailable);
  }

  // Damage far into a long file: the decode fails while its first part is being measured.
  const std::string flac = (dir.path() / "long.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, widened(testing::test_signal16(200000, 2)), 2, 16, 44100));
  testing::Bytes damaged = testing::read_file(flac);
  // Three quarters of the way in, earlier pieces have already gone to the measuring. The error
  // raised here must still come out of load_source with the decoder's own type and kind.
  for (std::size_t i = damaged.size() * 3 / 4; i < damaged.size() * 3 / 4 + 16; ++i) {
    damaged[i] ^= 0x5A;
  }
  try {
    load_source(dir.write("damaged.flac", damaged));
    FAIL() << "damage went unnoticed";
  } catch (const pcm::PcmDecodeError& error) {
    EXPECT_EQ(error.kind(), pcm::PcmDecodeError::Kind::Corrupted);
  }
}

}  // namespace
}  // namespace quenbar::audio::playback
