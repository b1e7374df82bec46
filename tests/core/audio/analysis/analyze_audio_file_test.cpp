/*
 * Checks analyze_audio_file on files the tests write themselves, in WAV, AIFF, FLAC and, where an
 * encoder is found, MP3. The analyze helper runs one analysis and gathers its result, its error
 * text and its progress values in an Outcome, which the tests then inspect. The expected
 * measurements come from measured_directly, which feeds the samples of a whole-file load into the
 * same engine. The tests cover full measurement, progress values, cancellation, non-finite
 * samples, files without frames and scaling by bit depth.
 */
#include "core/audio/analysis/analyze_audio_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/metrics/analysis_accumulator.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::analysis {
namespace {

using testing::Bytes;

// What the engine gives for the frames the whole-file decoder reads from the same file.
metrics::AudioAnalysisResult measured_directly(const std::string& path) {
  // The samples are interleaved, so each step of the outer loop gathers one value per channel into
  // a reused frame. The sample count must be a multiple of the channel count, or the last frame
  // would read past the end.
  const pcm::PcmAudio audio = pcm::load_pcm_audio(path);
  metrics::AnalysisAccumulator engine(audio.sample_rate, audio.channels);
  std::vector<double> frame(audio.channels);
  for (std::size_t i = 0; i < audio.samples.size(); i += audio.channels) {
    for (std::size_t c = 0; c < audio.channels; ++c) {
      frame[c] = static_cast<double>(audio.samples[i + c]);
    }
    engine.push_frame(frame);
  }
  // finish is called on an rvalue: the engine is used up here and takes no more frames.
  return std::move(engine).finish();
}

// After an AnalysisError the result stays empty and error holds the message; progress keeps the
// values reported up to then, in order.
struct Outcome {
  std::optional<metrics::AudioAnalysisResult> result;
  std::string error;
  std::vector<double> progress;
};

// The cancel flag is raised from inside the progress callback, which makes the moment of
// cancelling repeatable without a second thread or a timer. An empty cancel_when lets the analysis
// run through. Exceptions other than AnalysisError pass on and fail the test.
Outcome analyze(const std::string& path, const std::function<bool(double)>& cancel_when = {}) {
  std::atomic<bool> cancel{false};
  Outcome run;
  try {
    run.result = analyze_audio_file(path, cancel, [&](double value) {
      // Recorded before the cancel check, so the value that triggers a cancel is in the list too.
      run.progress.push_back(value);
      if (cancel_when && cancel_when(value)) {
        cancel.store(true);
      }
    });
  } catch (const AnalysisError& error) {
    run.error = error.what();
  }
  return run;
}

class AnalyzeAudioFile : public ::testing::Test {
 protected:
  std::string stereo_wav(const std::string& name, std::size_t frames) {
    return dir_.write(name, testing::wav16(2, 44100, testing::test_signal16(frames, 2)));
  }

  testing::TempDir dir_;
};

TEST_F(AnalyzeAudioFile, MeasuresEveryFrameOfEachFormat) {
  const auto signal = testing::test_signal16(30000, 2);
  // The FLAC writer takes 32-bit samples, so the 16-bit signal is widened with its values
  // unchanged.
  std::vector<std::int32_t> wide(signal.begin(), signal.end());
  const std::string flac = (dir_.path() / "take.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, wide, 2, 16, 44100));
  std::vector<std::string> paths = {
      dir_.write("take.wav", testing::wav16(2, 44100, signal)),
      dir_.write("take.aiff",
                 testing::form("AIFF", {testing::aiff_comm(2, 30000, 16, testing::ext80(44100)),
                                        testing::aiff_ssnd(testing::pcm16_be(signal))})),
      flac,
  };
  if (const auto mp3 = testing::encode_mp3(paths[0], (dir_.path() / "take.mp3").string())) {
    paths.push_back(*mp3);
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const Outcome run = analyze(path);
    ASSERT_TRUE(run.result) << run.error;
    EXPECT_EQ(run.result->sample_frames, 30000u);
    // The comparison decodes the same file, not the original signal, so it also holds for MP3,
    // where encoding changes the samples.
    EXPECT_EQ(*run.result, measured_directly(path));
    ASSERT_GE(run.progress.size(), 2u);
    EXPECT_EQ(run.progress.front(), 0.0);
    EXPECT_EQ(run.progress.back(), 1.0);
    // Equal neighbours count as sorted, which matters for AIFF: its reader reports a second 0.0
    // after the opening one.
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
  }
}

TEST_F(AnalyzeAudioFile, ReportsProgressOnTheReadersRhythm) {
  // Two data chunks: the 4096-frame rhythm restarts in each, the fraction counts bytes.
  const Bytes first = testing::pcm16_le(std::vector<std::int16_t>(5000, 100));
  // Mono 16-bit frames take 2 bytes, so the chunks hold 10000 and 6000 bytes, 16000 together.
  // Reports follow frame 1 (2 bytes), frame 4097 (8194 bytes) and the first frame of the second
  // chunk (10002 bytes). That chunk has just 3000 frames and gives no further report.
  const Bytes second = testing::pcm16_le(std::vector<std::int16_t>(3000, 100));
  const std::string wav = dir_.write(
      "chunks.wav",
      testing::riff_wave({testing::wav_fmt(1, 1, 8000, 2, 16), testing::chunk("data", first),
                          testing::chunk("LIST", {1, 2, 3}), testing::chunk("data", second)}));
  EXPECT_EQ(analyze(wav).progress,
            (std::vector<double>{0.0, 2.0 / 16000, 8194.0 / 16000, 10002.0 / 16000, 1.0}));

  const std::string aiff = dir_.write(
      "long.aiff", testing::form("AIFF", {testing::aiff_comm(1, 9000, 16, testing::ext80(8000)),
                                          testing::aiff_ssnd(Bytes(18000, 0))}));
  // Here the fraction counts the frames before the current one: frame indexes 0, 4096 and 8192 out
  // of 9000. The first 0.0 is the opening report and the second belongs to index 0.
  EXPECT_EQ(analyze(aiff).progress,
            (std::vector<double>{0.0, 0.0, 4096.0 / 9000, 8192.0 / 9000, 1.0}));

  std::vector<std::int32_t> samples(2 * 20000, 5);
  const std::string flac = (dir_.path() / "known.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, samples, 2, 16, 44100));
  // Of 20000 frames, 8192 give 0.4096 and 16384 give 0.8192.
  EXPECT_EQ(analyze(flac).progress, (std::vector<double>{0.0, 0.4096, 0.8192, 1.0}));
  // Without a total in the stream information the reader reports nothing itself.
  testing::clear_flac_total(flac);
  EXPECT_EQ(analyze(flac).progress, (std::vector<double>{0.0, 1.0}));
}

TEST_F(AnalyzeAudioFile, MeasuresMp3DecodingInTheFirstThreeQuarters) {
  const std::string wav = stereo_wav("in.wav", 44100 * 3);
  const auto mp3 = testing::encode_mp3(wav, (dir_.path() / "in.mp3").string());
  if (!mp3) {
    GTEST_SKIP() << "lame is not installed";
  }
  const Outcome run = analyze(*mp3);
  ASSERT_TRUE(run.result) << run.error;
  // Guards the index size() - 2 used below, which is the last report before the closing 1.0.
  ASSERT_GE(run.progress.size(), 4u);
  EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
  EXPECT_LE(run.progress[run.progress.size() - 2], 0.75);
  // The lower bound shows that decoding really advances through its share instead of jumping from
  // an early value to the end.
  EXPECT_GT(run.progress[run.progress.size() - 2], 0.5);
}

TEST_F(AnalyzeAudioFile, CancelsAtTheNextFrameInEveryFormat) {
  const auto signal = testing::test_signal16(44100 * 2, 2);
  std::vector<std::int32_t> wide(signal.begin(), signal.end());
  const std::string flac = (dir_.path() / "cancel.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, wide, 2, 16, 44100));
  std::vector<std::string> paths = {
      dir_.write("cancel.wav", testing::wav16(2, 44100, signal)),
      dir_.write("cancel.aif",
                 testing::form("AIFF", {testing::aiff_comm(2, 88200, 16, testing::ext80(44100)),
                                        testing::aiff_ssnd(testing::pcm16_be(signal))})),
      flac,
  };
  if (const auto mp3 = testing::encode_mp3(paths[0], (dir_.path() / "cancel.mp3").string())) {
    paths.push_back(*mp3);
  }
  for (const std::string& path : paths) {
    // The opening 0.0 does not cancel, so the flag goes up while frames are being read. Two
    // seconds of audio leave plenty of frames after that point.
    SCOPED_TRACE(path);
    // Cancel as soon as the reader has reported past the start.
    const Outcome run = analyze(path, [](double value) { return value > 0.0; });
    EXPECT_EQ(run.error, "Audio analysis was cancelled.");
    EXPECT_NE(run.progress.back(), 1.0) << "a cancelled analysis sends no final 1.0";
  }
}

TEST_F(AnalyzeAudioFile, HandsNanToTheEngineAsZeroAndInfinityAsFullScale) {
  // Writes a mono 32-bit float WAV. The bits go through an integer because put_le writes integers;
  // a numeric conversion would lose the fraction and could not carry NaN or infinity.
  const auto float_wav = [&](const std::string& name, std::vector<float> samples) {
    Bytes data;
    for (float v : samples) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &v, 4);
      testing::put_le(data, bits, 4);
    }
    return dir_.write(name, testing::riff_wave({testing::wav_fmt(3, 1, 8000, 4, 32),
                                                testing::chunk("data", data)}));
  };
  // Both files differ at three samples alone: 0, 1 and -1 in one stand where NaN, infinity and
  // negative infinity stand in the other. Equal results therefore show the substitution for each
  // of the three.
  std::vector<float> clean(8000, 0.25f);
  std::vector<float> broken = clean;
  clean[100] = 0.0f;
  clean[200] = 1.0f;
  clean[300] = -1.0f;
  broken[100] = std::numeric_limits<float>::quiet_NaN();
  broken[200] = std::numeric_limits<float>::infinity();
  broken[300] = -std::numeric_limits<float>::infinity();
  const Outcome with_zeros = analyze(float_wav("clean.wav", clean));
  const Outcome with_nan = analyze(float_wav("broken.wav", broken));
  ASSERT_TRUE(with_zeros.result && with_nan.result);
  EXPECT_EQ(*with_nan.result, *with_zeros.result);
}

TEST_F(AnalyzeAudioFile, AnswersTheEngineResultForZeroFrames) {
  // Two data bytes are less than one 4-byte stereo frame, so the WAV has zero whole frames; the
  // AIFF declares zero. Rate and channels still come from the headers.
  const std::string wav = dir_.write(
      "tiny.wav",
      testing::riff_wave({testing::wav_fmt(1, 2, 44100, 4, 16), testing::chunk("data", {1, 2})}));
  const std::string aiff = dir_.write(
      "empty.aiff", testing::form("AIFF", {testing::aiff_comm(2, 0, 8, testing::ext80(48000)),
                                           testing::aiff_ssnd({})}));
  for (const auto& [path, rate] : {std::pair{wav, 44100u}, std::pair{aiff, 48000u}}) {
    SCOPED_TRACE(path);
    const Outcome run = analyze(path);
    ASSERT_TRUE(run.result) << run.error;
    EXPECT_EQ(run.result->sample_frames, 0u);
    EXPECT_EQ(run.result->sample_rate, rate);
    EXPECT_EQ(run.result->channels, 2u);
  }
}

TEST_F(AnalyzeAudioFile, ScalesDeepFlacByItsBitDepth) {
  const std::string flac = (dir_.path() / "deep.flac").string();
  // At 32 bits full scale is 2^31, so 2^30 must measure as 0.5; a divisor meant for 16 bits would
  // give 32768.
  ASSERT_TRUE(testing::write_flac(flac, std::vector<std::int32_t>(4000, 1 << 30), 1, 32, 48000));
  const Outcome run = analyze(flac);
  ASSERT_TRUE(run.result) << run.error;
  EXPECT_DOUBLE_EQ(run.result->sample_peak, 0.5);
}

}  // namespace
}  // namespace quenbar::audio::analysis
