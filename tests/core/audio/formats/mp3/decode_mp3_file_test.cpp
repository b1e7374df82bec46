/*
 * Encodes synthetic signals with lame and checks the samples, counts, progress and errors that
 * decode_mp3_file gives for them, then holds scan_mp3_file's header-only answers against the
 * decoder's. The fixture writes a WAV into its temporary directory, encodes it there and returns
 * the path of the MP3, which a test decodes as it is or first cuts, joins or pads. Each test uses
 * the fixture, so without lame the whole set is skipped.
 */
#include "core/audio/formats/mp3/decode_mp3_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/audio/formats/audio_fixtures.hpp"

namespace quenbar::audio::formats::mp3 {
namespace {

class DecodeMp3File : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::lame_available()) {
      // GTEST_SKIP returns only from the function it stands in, so it has to be in SetUp for gtest
      // to leave the test body out.
      GTEST_SKIP() << "lame is not installed";
    }
  }

  // The frame count is per channel, so 20000 stereo frames make 40000 samples. A failed encode is
  // recorded without stopping the test, which then goes on with an empty path.
  std::string encode(const std::string& name, std::uint16_t channels, std::size_t frames,
                     const std::string& options, double amplitude = 0.5) {
    const std::string wav = dir_.write(
        name + ".wav", testing::wav16(channels, 44100,
                                      testing::test_signal16(frames, channels, 44100, amplitude)));
    auto mp3 = testing::encode_mp3(wav, (dir_.path() / (name + ".mp3")).string(), options);
    EXPECT_TRUE(mp3);
    return mp3.value_or("");
  }

  // A wrong kind is reported here, while a decode that succeeds returns "no failure", which the
  // caller's comparison of messages then rejects. Other exception types pass through and fail the
  // test.
  static std::string failure(const std::string& path, Mp3DecodeError::Kind kind) {
    try {
      decode_mp3_file(path, {}, {});
    } catch (const Mp3DecodeError& error) {
      EXPECT_EQ(error.kind(), kind);
      return error.message();
    }
    return "no failure";
  }

  testing::TempDir dir_;
};

TEST_F(DecodeMp3File, DecodesMonoAndStereoWithTheirBitrate) {
  const std::string mono = encode("mono", 1, 30000, "-b 320");
  const Mp3Audio decoded = decode_mp3_file(mono, {}, {});
  EXPECT_EQ(decoded.channels, 1u);
  EXPECT_EQ(decoded.sample_rate, 44100u);
  EXPECT_EQ(decoded.bitrate, 320u);
  // The exact count shows that padding is trimmed: MPEG-1 Layer III frames hold 1152 samples, and
  // 26 of them make 29952, 27 make 31104.
  EXPECT_EQ(decoded.samples.size(), 30000u);
  EXPECT_EQ(decoded.sample_count, decoded.samples.size());
  EXPECT_EQ(decoded.path, mono);

  const std::string stereo = encode("stereo", 2, 20000, "-V 2");
  const Mp3Audio vbr = decode_mp3_file(stereo, {}, {});
  EXPECT_EQ(vbr.channels, 2u);
  EXPECT_EQ(vbr.samples.size(), 40000u);
  // A variable-rate file has no single nominal rate to compare with, so it only has to report one
  // above zero.
  ASSERT_TRUE(vbr.bitrate.has_value());
  EXPECT_GT(*vbr.bitrate, 0u);

  // Counting only gives the same count and keeps nothing.
  Mp3DecodeOptions count_only;
  count_only.keep_samples = false;
  const Mp3Audio counted = decode_mp3_file(stereo, {}, {}, count_only);
  EXPECT_TRUE(counted.samples.empty());
  EXPECT_EQ(counted.sample_count, 40000u);
}

TEST_F(DecodeMp3File, ClampsDecodedOvershoot) {
  // A full-scale signal overshoots after lossy coding; the decoder's values are clamped.
  const std::string loud = encode("loud", 1, 20000, "-b 96", 1.0);
  const Mp3Audio decoded = decode_mp3_file(loud, {}, {});
  const auto [low, high] = std::minmax_element(decoded.samples.begin(), decoded.samples.end());
  EXPECT_GE(*low, -1.0f);
  EXPECT_LE(*high, 1.0f);
  // One end must sit exactly on the limit, or the signal did not overshoot and the two bounds
  // above prove nothing about clamping.
  EXPECT_TRUE(*low == -1.0f || *high == 1.0f);
}

TEST_F(DecodeMp3File, ReportsProgressFromZeroToOne) {
  const std::string path = encode("progress", 2, 44100 * 4, "-b 128");
  std::vector<double> seen;
  decode_mp3_file(path, {}, [&](double fraction) { seen.push_back(fraction); });
  // Three reports are the least that keep the first, the next to last and the last apart, and the
  // index below in range.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), 0.0);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen[seen.size() - 2], 1.0) << "the whole file is consumed";
  EXPECT_EQ(seen.back(), 1.0);
}

TEST_F(DecodeMp3File, CancelsBeforeTheFirstFrame) {
  const std::string path = encode("cancel", 1, 4000, "-b 128");
  std::vector<double> seen;
  int asked = 0;
  try {
    decode_mp3_file(
        path, [&] { return ++asked > 0; }, [&](double f) { seen.push_back(f); });
    FAIL() << "not cancelled";
  } catch (const Mp3DecodeError& error) {
    EXPECT_EQ(error.kind(), Mp3DecodeError::Kind::Cancelled);
  }
  // The callback says yes on its first call, so a single question must be enough to stop, with
  // nothing reported beyond the opening 0.0.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(seen, std::vector<double>{0.0});
}

TEST_F(DecodeMp3File, RefusesShapeChangesAndFilesWithoutFrames) {
  const std::string stereo = encode("a", 2, 10000, "-b 128");
  const std::string mono = encode("b", 1, 10000, "-b 128");
  // Both halves are valid streams of the same rate, so the change from two channels to one at the
  // seam is what gets refused.
  testing::Bytes joined = testing::read_file(stereo);
  testing::append(joined, testing::read_file(mono));
  EXPECT_EQ(failure(dir_.write("joined.mp3", joined), Mp3DecodeError::Kind::Unsupported),
            "MP3 files with sample-rate or channel-count changes are not supported.");

  std::vector<double> seen;
  try {
    decode_mp3_file(dir_.write("empty.mp3", {}), {}, [&](double f) { seen.push_back(f); });
  } catch (const Mp3DecodeError& error) {
    EXPECT_STREQ(error.what(), "MP3 file is empty.");
  }
  EXPECT_TRUE(seen.empty()) << "no progress before an empty file fails";

  // A frame header starts with the byte 0xFF, so a run of 'a' holds no place where a frame could
  // begin.
  EXPECT_EQ(
      failure(dir_.write("notes.mp3", testing::Bytes(5000, 'a')), Mp3DecodeError::Kind::Corrupted),
      "No decodable MP3 frames were found.");
  EXPECT_EQ(failure((dir_.path() / "gone.mp3").string(), Mp3DecodeError::Kind::Io),
            "No such file or directory");
}

TEST_F(DecodeMp3File, SurvivesTruncationAndGarbage) {
  const std::string path = encode("whole", 2, 44100, "-b 192");
  testing::Bytes bytes = testing::read_file(path);
  // Cut in the middle of a frame: what decodes is kept, whole frames only.
  testing::Bytes cut(bytes.begin(),
                     bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2 + 77));
  const Mp3Audio half = decode_mp3_file(dir_.write("cut.mp3", cut), {}, {});
  EXPECT_GT(half.samples.size(), 0u);
  // Samples are interleaved, so an odd count would mean a left sample without its right one.
  EXPECT_EQ(half.samples.size() % 2, 0u);
  // Garbage in front and in the middle is skipped.
  testing::Bytes noisy(3000, 0x55);
  testing::append(
      noisy,
      testing::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
  // Neither filler byte can start a frame header, so the padding adds no frames of its own.
  noisy.insert(noisy.end(), 2000, 0x00);
  testing::append(
      noisy,
      testing::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), bytes.end()));
  const Mp3Audio skipped = decode_mp3_file(dir_.write("noisy.mp3", noisy), {}, {});
  EXPECT_EQ(skipped.channels, 2u);
  // The intact file holds 44100 x 2 = 88200 samples; the loose bound leaves room for frames lost
  // around the break.
  EXPECT_GT(skipped.samples.size(), 40000u);
}

}  // namespace
}  // namespace quenbar::audio::formats::mp3

namespace quenbar::audio::formats::mp3 {
namespace {

// Counting frames from their headers gives the decoder's answers; a stream it cannot
// answer for exactly (here, one cut short of its tag's length) is left to the decoder.
TEST_F(DecodeMp3File, ScanningHeadersGivesTheDecodersAnswers) {
  struct Case {
    std::string name;
    std::uint16_t channels;
    std::string options;
    bool scanned;  // false: the scan may leave it to the decoder
  };
  const std::vector<Case> cases = {
      {"cbr", 2, "-b 128", true},
      {"vbr", 2, "-V 2", true},
      {"cbr-no-tag", 2, "-t -b 192", true},
      {"vbr-no-tag", 2, "-t -V 4", true},
      {"mono-mpeg2", 1, "--resample 22.05 -V 5", false},
      {"mpeg25", 1, "--resample 8 -b 16", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The odd 123 frames keep the length, 132423, off a multiple of 1152 (115 MP3 frames hold
    // 132480), so a trimmed length differs from a plain count of whole frames.
    const std::string path = encode(c.name, c.channels, 3 * 44100 + 123, c.options, 0.7);
    Mp3DecodeOptions count_only;
    count_only.keep_samples = false;
    const Mp3Audio decoded = decode_mp3_file(path, {}, {}, count_only);
    const std::optional<Mp3Audio> scanned = scan_mp3_file(path);
    // A missing answer fails only where the case demands one, but an answer that is given must
    // match the decoder in every case.
    EXPECT_TRUE(scanned.has_value() || !c.scanned);
    if (scanned) {
      EXPECT_EQ(scanned->sample_count, decoded.sample_count);
      EXPECT_EQ(scanned->sample_rate, decoded.sample_rate);
      EXPECT_EQ(scanned->channels, decoded.channels);
      EXPECT_EQ(scanned->bitrate, decoded.bitrate);
    }

    // Cut short of the length its tag states.
    testing::Bytes bytes = testing::read_file(path);
    bytes.resize(bytes.size() / 2);
    const std::string cut = dir_.write(c.name + "-cut.mp3", bytes);
    const std::optional<Mp3Audio> cut_scan = scan_mp3_file(cut);
    if (cut_scan) {
      EXPECT_EQ(cut_scan->sample_count, decode_mp3_file(cut, {}, {}, count_only).sample_count);
    }
  }
}

}  // namespace
}  // namespace quenbar::audio::formats::mp3
