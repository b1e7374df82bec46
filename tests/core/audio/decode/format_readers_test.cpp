/*
 * Checks that the streaming readers agree with the whole-file loader. The test writes one signal
 * in several formats, opens each file through open_stream, and pulls it in changing piece sizes
 * and sample types. The collected samples must equal those of load_pcm_audio exactly.
 */
#include "core/audio/decode/format_readers.hpp"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::decode {
namespace {

// A path that check_audio_path refuses makes std::get throw, which fails the test at once.
std::unique_ptr<formats::SampleStream> open_stream(const std::string& path) {
  auto checked = formats::check_audio_path(path);
  const auto& target = std::get<formats::CheckedAudioPath>(checked);
  return format_reader(target.format).open(target, {.count_frames = true});
}

// Each reader's stream, pulled in pieces of every awkward size (one frame, sizes that end
// inside a decoded block or a data chunk, more than is left) and in both sample types, gives
// the same samples as a whole-file load, then stays ended.
TEST(FormatReaders, StreamsGiveTheWholeFileInPiecesOfAnySize) {
  testing::TempDir dir;
  const std::vector<std::int16_t> signal = testing::test_signal16(9001, 2);
  const std::vector<std::int32_t> wide(signal.begin(), signal.end());
  // The spans count samples, not frames: 4099 stereo frames are 8198 samples, and the tail holds
  // the other 4902 frames.
  const std::span<const std::int16_t> head(signal.data(), 2 * 4099);
  const std::span<const std::int16_t> tail(signal.data() + 2 * 4099, signal.size() - 2 * 4099);
  std::vector<std::string> paths = {
      // Two data chunks, the first an odd number of frames long.
      dir.write("two-chunks.wav",
                testing::riff_wave({testing::wav_fmt(1, 2, 44100, 4, 16),
                                    testing::chunk("data", testing::pcm16_le(head)),
                                    testing::chunk("data", testing::pcm16_le(tail))})),
      dir.write("track.aiff",
                testing::form("AIFF", {testing::aiff_comm(2, 9001, 16, testing::ext80(44100)),
                                       testing::aiff_ssnd(testing::pcm16_be(signal))}))};
  const std::string flac = (dir.path() / "track.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, wide, 2, 16, 44100));
  paths.push_back(flac);
  const std::string wav = dir.write("whole.wav", testing::wav16(2, 44100, signal));
  if (const auto mp3 = testing::encode_mp3(wav, (dir.path() / "track.mp3").string())) {
    paths.push_back(*mp3);
  }

  const std::vector<std::size_t> sizes = {1, 7, 4096, 5000, 100000};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::vector<float> expected = pcm::load_pcm_audio(path).samples;
    const auto stream = open_stream(path);
    const std::size_t channels = stream->shape().channels;
    ASSERT_EQ(channels, 2u);
    std::vector<float> got;
    // Five sizes alternate with two sample types, so a size read as float in one round is read as
    // double in the next. With full reads the pieces are 1, 7, 4096 and the remaining 4897 frames,
    // and the fifth read returns 0.
    for (std::size_t i = 0;; ++i) {
      const std::size_t size = sizes[i % sizes.size()];
      std::size_t n = 0;
      if (i % 2 == 0) {
        std::vector<float> piece(size * channels);
        n = stream->read(piece.data(), size);
        // A read may return less than asked for, so just the n frames it filled are kept.
        got.insert(got.end(), piece.begin(),
                   piece.begin() + static_cast<std::ptrdiff_t>(n * channels));
      } else {
        std::vector<double> piece(size * channels);
        n = stream->read(piece.data(), size);
        for (std::size_t k = 0; k < n * channels; ++k) {
          got.push_back(static_cast<float>(piece[k]));
        }
      }
      ASSERT_LE(n, size);
      if (n == 0) {
        break;
      }
    }
    EXPECT_EQ(got, expected);
    if (stream->shape().frames) {
      // The shape counts frames while got holds interleaved samples, hence the factor. The check
      // applies where the stream knows its length.
      EXPECT_EQ(*stream->shape().frames * channels, got.size());
    }
    // Room for one stereo frame, in case the ended stream did write something.
    float spare[2];
    EXPECT_EQ(stream->read(spare, 1), 0u);
  }
}

}  // namespace
}  // namespace quenbar::audio::decode
