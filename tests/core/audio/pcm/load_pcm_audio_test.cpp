/*
 * Runs load_pcm_audio over small audio files built in memory and written to a temporary directory,
 * and compares samples, channel count, rate, error kind or cancel behaviour with values worked out
 * by hand. The extension of a file name is part of the test data: a name ending in .ogg is refused
 * for that alone. The cases go from WAV and AIFF encodings and odd chunk layouts to FLAC and MP3,
 * then to failures and to stopping a long decode part way. The MP3 checks need an encoder and drop
 * out without one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {
namespace {

using testing::Bytes;
using testing::chunk;
using testing::wav_fmt;

// Integer samples are divided by the size of the most negative value, so that value gives exactly
// -1 and the most positive one falls just short of 1. For 8 bits, where silence is 128, 255 gives
// (255 - 128) / 128 = 0.9921875.
TEST(LoadPcmAudio, ConvertsEveryEncoding) {
  struct Case {
    std::string name;
    Bytes bytes;
    std::vector<float> samples;
    std::uint16_t channels;
  };
  Bytes float64;
  // 0.1 has no exact binary form, so this case shows the 64-bit value rounded to the nearest
  // float.
  double tenth = 0.1;
  std::uint64_t tenth_bits = 0;
  std::memcpy(&tenth_bits, &tenth, 8);
  testing::put_le(float64, tenth_bits, 8);
  Bytes float32;
  // 1.5 lies past full scale and has to come back as 1.5, so float input is not clipped by
  // decoding.
  float big = 1.5f;
  std::uint32_t big_bits = 0;
  std::memcpy(&big_bits, &big, 4);
  testing::put_le(float32, big_bits, 4);

  // be.aiff and sowt.aif hold the same two samples in opposite byte orders: 0x8000 is -32768 and
  // gives -1, 0x4000 is 16384 and gives 0.5.
  const std::vector<Case> cases = {
      {"u8.wav",
       testing::riff_wave({wav_fmt(1, 1, 8000, 1, 8), chunk("data", {0, 128, 255})}),
       {-1.0f, 0.0f, 0.9921875f},
       1},
      {"s16.wav",
       testing::riff_wave({wav_fmt(1, 2, 8000, 4, 16), chunk("data", {0x00, 0x80, 0xFF, 0x7F})}),
       {-1.0f, 0.999969482421875f},
       2},
      {"s24.wav",
       testing::riff_wave(
           {wav_fmt(1, 1, 8000, 3, 24), chunk("data", {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F})}),
       {-1.0f, static_cast<float>(8388607.0 / 8388608.0)},
       1},
      // 2147483647 / 2^31 rounds to exactly 1 in single precision.
      {"s32.wav",
       testing::riff_wave({wav_fmt(1, 1, 8000, 4, 32), chunk("data", {0xFF, 0xFF, 0xFF, 0x7F})}),
       {1.0f},
       1},
      {"f32.wav",
       testing::riff_wave({wav_fmt(3, 1, 8000, 4, 32), chunk("data", float32)}),
       {1.5f},
       1},
      {"f64.wav",
       testing::riff_wave({wav_fmt(3, 1, 8000, 8, 64), chunk("data", float64)}),
       {0.1f},
       1},
      {"be.aiff",
       testing::form("AIFF", {testing::aiff_comm(1, 2, 16, testing::ext80(8000)),
                              testing::aiff_ssnd({0x80, 0x00, 0x40, 0x00})}),
       {-1.0f, 0.5f},
       1},
      {"sowt.aif",
       testing::form("AIFC", {testing::aiff_comm(1, 2, 16, testing::ext80(8000), "sowt"),
                              testing::aiff_ssnd({0x00, 0x80, 0x00, 0x40})}),
       {-1.0f, 0.5f},
       1},
      {"s24.aiff",
       testing::form("AIFF", {testing::aiff_comm(1, 1, 24, testing::ext80(8000)),
                              testing::aiff_ssnd({0x40, 0x00, 0x00})}),
       {0.5f},
       1},
      // The data offset skips four bytes before the first sample.
      {"offset.aiff",
       testing::form("AIFF", {testing::aiff_comm(1, 1, 16, testing::ext80(8000)),
                              testing::aiff_ssnd({0x40, 0x00}, 4)}),
       {0.5f},
       1},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PcmAudio audio = load_pcm_audio(dir.write(c.name, c.bytes));
    EXPECT_EQ(audio.samples, c.samples);
    EXPECT_EQ(audio.channels, c.channels);
    EXPECT_EQ(audio.sample_rate, 8000u);
  }
}

TEST(LoadPcmAudio, ReadsChunksAsTheFileLaysThemOut) {
  testing::TempDir dir;
  const Bytes one = testing::pcm16_le(std::vector<std::int16_t>{16384, -16384});
  const Bytes two = testing::pcm16_le(std::vector<std::int16_t>{8192});
  struct Case {
    std::string name;
    Bytes bytes;
    std::vector<float> samples;
  };
  // In short-chunk.wav a frame takes 4 bytes, so the 3-byte data chunk yields nothing, and its
  // bytes must not run on into the next chunk. Joined together, 1, 2, 3 and the first zero would
  // make a frame that is not silent.
  const std::vector<Case> cases = {
      // Every data chunk, in file order, with the last fmt chunk's parameters.
      {"two-data.wav",
       testing::riff_wave({chunk("data", one), wav_fmt(1, 1, 8000, 2, 16), chunk("data", two)}),
       {0.5f, -0.5f, 0.25f}},
      {"only-empty-data.wav",
       testing::riff_wave({wav_fmt(1, 1, 8000, 2, 16), chunk("data", {})}),
       {}},
      {"short-chunk.wav",
       testing::riff_wave(
           {wav_fmt(1, 2, 8000, 4, 16), chunk("data", {1, 2, 3}), chunk("data", Bytes(4, 0))}),
       {0.0f, 0.0f}},
      // The COMM frame count limits what is read; a larger count reads what SSND holds.
      {"few-frames.aiff",
       testing::form(
           "AIFF", {testing::aiff_comm(1, 1, 16, testing::ext80(8000)),
                    testing::aiff_ssnd(testing::pcm16_be(std::vector<std::int16_t>{16384, 8192}))}),
       {0.5f}},
      {"many-frames.aiff",
       testing::form(
           "AIFF", {testing::aiff_comm(1, 99, 16, testing::ext80(8000)),
                    testing::aiff_ssnd(testing::pcm16_be(std::vector<std::int16_t>{16384, 8192}))}),
       {0.5f, 0.25f}},
      // Nothing to read, so the unsupported depth is never met.
      {"no-frames-8bit.aiff",
       testing::form("AIFF", {testing::aiff_comm(1, 0, 8, testing::ext80(8000)),
                              testing::aiff_ssnd(Bytes(4, 0))}),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PcmAudio audio = load_pcm_audio(dir.write(c.name, c.bytes));
    EXPECT_EQ(audio.samples, c.samples);
  }
}

TEST(LoadPcmAudio, DecodesFlacAndMp3) {
  testing::TempDir dir;
  const std::string flac = (dir.path() / "deep.flac").string();
  // Four interleaved values in two channels make two frames. At 24 bits the divisor is 2^23 =
  // 8388608, so 4194304 gives 0.5 and 8388607 gives 1 - 2^-23, which a float holds exactly.
  ASSERT_TRUE(testing::write_flac(flac, std::vector<std::int32_t>{8388607, -8388608, 0, 4194304}, 2,
                                  24, 48000));
  // The spaces around the path are trimmed, and the result keeps the trimmed path.
  const PcmAudio decoded = load_pcm_audio(" " + flac + " ");
  EXPECT_EQ(decoded.path, flac);
  EXPECT_EQ(decoded.channels, 2u);
  EXPECT_EQ(decoded.sample_rate, 48000u);
  EXPECT_EQ(decoded.samples, (std::vector<float>{static_cast<float>(1.0 - std::ldexp(1.0, -23)),
                                                 -1.0f, 0.0f, 0.5f}));
  EXPECT_EQ(decoded.frame_count(), 2u);

  // A damaged frame is reported by the FLAC decoder, not silently skipped.
  const std::string long_flac = (dir.path() / "long.flac").string();
  std::vector<std::int32_t> samples(2 * 20000);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The remainder is made signed before 15000 is taken off, so values run from -15000 to 14999:
    // index 4 gives 31676 % 30000 - 15000 = -13324.
    samples[i] = static_cast<std::int32_t>((i * 7919) % 30000) - 15000;
  }
  ASSERT_TRUE(testing::write_flac(long_flac, samples, 2, 16, 44100));
  Bytes damaged = testing::read_file(long_flac);
  // Sixteen bytes in the middle are changed, far behind the header, so the file still opens as
  // FLAC and the damage is met only while frames are decoded.
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 16; ++i) {
    damaged[i] ^= 0x5A;
  }
  try {
    load_pcm_audio(dir.write("damaged.flac", damaged));
    FAIL() << "damage went unnoticed";
  } catch (const PcmDecodeError& error) {
    EXPECT_EQ(error.kind(), PcmDecodeError::Kind::Corrupted);
    EXPECT_TRUE(std::string(error.what()).starts_with("Audio file is corrupted: FLAC "))
        << error.what();
  }

  // A skip ends the test here, so this has to come after the FLAC checks, which run with or
  // without the encoder.
  if (!testing::lame_available()) {
    GTEST_SKIP() << "lame is not installed";
  }
  const std::string wav =
      dir.write("in.wav", testing::wav16(2, 44100, testing::test_signal16(11025, 2)));
  const auto mp3 = testing::encode_mp3(wav, (dir.path() / "in.mp3").string());
  ASSERT_TRUE(mp3);
  const PcmAudio from_mp3 = load_pcm_audio(*mp3);
  EXPECT_EQ(from_mp3.channels, 2u);
  // An MP3 at this rate holds whole frames of 1152 samples, and ten of them make 11520. Getting
  // exactly 11025 means the encoder's padding was removed.
  EXPECT_EQ(from_mp3.frame_count(), 11025u);
}

TEST(LoadPcmAudio, ErrorKindsDecideThePlayerSlotStatus) {
  testing::TempDir dir;
  // Gives the kind a failed load reports. A file that decodes after all is recorded as a failure
  // and answered with Io, which no case below expects, so the comparison fails as well.
  const auto kind_of = [&](const std::string& path) {
    try {
      load_pcm_audio(path);
    } catch (const PcmDecodeError& error) {
      return error.kind();
    }
    ADD_FAILURE() << "decoded " << path;
    return PcmDecodeError::Kind::Io;
  };
  EXPECT_EQ(kind_of(""), PcmDecodeError::Kind::EmptyPath);
  EXPECT_EQ(kind_of("x.ogg"), PcmDecodeError::Kind::UnsupportedExtension);
  EXPECT_EQ(kind_of((dir.path() / "gone.wav").string()), PcmDecodeError::Kind::FileUnavailable);
  // The directory exists, but a path ending in a slash has no extension, so the name is refused
  // before what it points at matters.
  EXPECT_EQ(kind_of(dir.path().string() + "/"), PcmDecodeError::Kind::UnsupportedExtension);
  EXPECT_EQ(kind_of(dir.write("x.wav", {})), PcmDecodeError::Kind::Corrupted);
  EXPECT_EQ(
      kind_of(dir.write(
          "x.aiff",
          testing::form("AIFC", {testing::aiff_comm(1, 1, 16, testing::ext80(8000), "ima4")}))),
      PcmDecodeError::Kind::Unsupported);
  const PcmDecodeError error(PcmDecodeError::Kind::FileUnavailable, "/a/b.wav");
  EXPECT_STREQ(error.what(), "Audio file is unavailable or was moved: /a/b.wav");
  EXPECT_EQ(error.detail(), "/a/b.wav");
}

}  // namespace
}  // namespace quenbar::audio::pcm

namespace quenbar::audio::pcm {
namespace {

// A long file stops at the block where the cancel test first answers true, in every
// format, rather than once the whole file is decoded.
TEST(LoadPcmAudio, CancelStopsTheDecodeBetweenBlocks) {
  testing::TempDir dir;
  const std::vector<std::int16_t> signal = testing::test_signal16(10 * 44100, 2);
  const std::vector<std::int32_t> wide(signal.begin(), signal.end());
  const std::string wav = dir.write("long.wav", testing::wav16(2, 44100, signal));
  std::vector<std::string> paths = {
      wav, dir.write("long.aiff",
                     testing::form("AIFF", {testing::aiff_comm(
                                                2, static_cast<std::uint32_t>(signal.size() / 2),
                                                16, testing::ext80(44100)),
                                            testing::aiff_ssnd(testing::pcm16_be(signal))}))};
  const std::string flac = (dir.path() / "long.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, wide, 2, 16, 44100));
  paths.push_back(flac);
  if (const auto mp3 = testing::encode_mp3(wav, (dir.path() / "long.mp3").string())) {
    paths.push_back(*mp3);
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    int asked = 0;
    try {
      // Answers true on the third call. A file that lasted fewer than three blocks would reach the
      // failure below, and a decoder that asked again after being told to stop would leave the
      // count above three.
      load_pcm_audio(path, [&] { return ++asked == 3; });
      ADD_FAILURE() << "decoded to the end";
    } catch (const PcmDecodeCancelled&) {
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(load_pcm_audio(path, [] { return false; }).frame_count(),
              load_pcm_audio(path).frame_count());
  }
}

}  // namespace
}  // namespace quenbar::audio::pcm
