/*
 * Checks what inspect_audio_file reports about a file and how to_json writes it out. Small files
 * are assembled byte by byte or encoded, inspected, and compared field by field through
 * expect_described. The cases separate values taken from headers, which may disagree with the
 * audio present, from the MP3 frame count. Values that a file does not state must come back empty,
 * and as null in JSON.
 */
#include "core/audio/decode/inspect_audio_file.hpp"

#include <gtest/gtest.h>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/json/writer.hpp"

namespace quenbar::audio::decode {
namespace {

using testing::Bytes;

// The expected values of one file; an empty optional means that the inspection must leave that
// field empty too.
struct Described {
  std::string codec;
  std::optional<std::uint32_t> rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::uint16_t> bits;
  std::optional<std::uint64_t> frames;
};

void expect_described(const AudioFileInfo& info, const Described& expected) {
  EXPECT_EQ(info.codec, expected.codec);
  EXPECT_EQ(info.sample_rate, expected.rate);
  EXPECT_EQ(info.channels, expected.channels);
  EXPECT_EQ(info.bit_depth, expected.bits);
  EXPECT_EQ(info.sample_frames, expected.frames);
  // Duration is frames divided by rate, so it needs both; when either is missing it must be
  // missing as well.
  if (expected.frames && expected.rate) {
    EXPECT_DOUBLE_EQ(*info.duration_seconds,
                     static_cast<double>(*expected.frames) / *expected.rate);
  } else {
    EXPECT_FALSE(info.duration_seconds.has_value());
  }
}

TEST(InspectAudioFile, DescribesHeadersAsTheyStand) {
  using testing::chunk;
  using testing::wav_fmt;
  // These 400 bytes serve several cases, and the frame count follows from the frame size in the
  // fmt chunk: 400 / 4 = 100, 400 / 8 = 50, and 400 / 18 = 22 with 4 bytes left over that do not
  // count.
  const Bytes pcm(400, 0);
  struct Case {
    std::string name;
    Bytes bytes;
    Described expected;
  };
  // For AIFF the frame count is the one declared in the COMM chunk: mix.AIF reports 1234 frames
  // with 12 bytes of sound, and none.aiff reports 10 without a sound chunk. The mixed-case
  // extensions check that format detection ignores case.
  const std::vector<Case> cases = {
      {"stereo.wav",
       testing::riff_wave({wav_fmt(1, 2, 44100, 4, 16), chunk("data", pcm)}),
       {"PCM integer", 44100, 2, 16, 100}},
      {"float.WAVE",
       testing::riff_wave({wav_fmt(3, 1, 48000, 8, 64), chunk("data", pcm)}),
       {"IEEE float", 48000, 1, 64, 50}},
      // The last data chunk counts, and the last fmt chunk, wherever they stand.
      {"two-data.wav",
       testing::riff_wave(
           {chunk("data", Bytes(40, 0)), wav_fmt(1, 1, 8000, 2, 16), chunk("data", Bytes(10, 0))}),
       {"PCM integer", 8000, 1, 16, 5}},
      {"two-fmt.wav",
       testing::riff_wave(
           {wav_fmt(1, 1, 8000, 2, 16), chunk("data", pcm), wav_fmt(3, 2, 96000, 8, 32)}),
       {"IEEE float", 96000, 2, 32, 50}},
      // An odd chunk's pad byte is skipped to find the next chunk.
      {"odd.wav",
       testing::riff_wave(
           {wav_fmt(1, 1, 8000, 1, 8), chunk("data", Bytes(7, 0)), chunk("LIST", Bytes(3, 0))}),
       {"PCM integer", 8000, 1, 8, 7}},
      // Described although the decoders refuse them.
      {"twelve.wav",
       testing::riff_wave({wav_fmt(1, 9, 44100, 18, 12), chunk("data", pcm)}),
       {"PCM integer", 44100, 9, 12, 22}},
      {"mix.AIF",
       testing::form("AIFF", {testing::aiff_comm(2, 1234, 24, testing::ext80(44100)),
                              testing::aiff_ssnd(Bytes(12, 0))}),
       {"PCM big-endian", 44100, 2, 24, 1234}},
      {"take.aif",
       testing::form("AIFC", {testing::aiff_comm(1, 10, 16, testing::ext80(22050), "sowt"),
                              testing::aiff_ssnd(Bytes(20, 0))}),
       {"PCM little-endian", 22050, 1, 16, 10}},
      {"none.aiff",
       testing::form("AIFC", {testing::aiff_comm(1, 10, 16, testing::ext80(22050), "NONE")}),
       {"PCM big-endian", 22050, 1, 16, 10}},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioFileInfo info = inspect_audio_file(dir.write(c.name, c.bytes));
    expect_described(info, c.expected);
    EXPECT_EQ(info.file_size_bytes, c.bytes.size());
  }
}

TEST(InspectAudioFile, ReadsFlacStreamInfoWithoutDecoding) {
  testing::TempDir dir;
  // Interleaved stereo: 6000 values make 3000 frames.
  std::vector<std::int32_t> samples(2 * 3000, 100);
  const std::string known = (dir.path() / "master.FLAC").string();
  ASSERT_TRUE(testing::write_flac(known, samples, 2, 24, 96000));
  expect_described(inspect_audio_file(known), {"FLAC", 96000, 2, 24, 3000});

  const std::string unknown = (dir.path() / "unknown.flac").string();
  ASSERT_TRUE(testing::write_flac(unknown, samples, 2, 16, 44100));
  // With the total cleared the frame count must be empty, not 0, and the duration with it.
  testing::clear_flac_total(unknown);
  expect_described(inspect_audio_file(unknown), {"FLAC", 44100, 2, 16, std::nullopt});

  // A PADDING block before STREAMINFO, and no audio at all: only the metadata is read.
  Bytes padded;
  testing::put_text(padded, "fLaC");
  // Block type 1 with a length of 4, followed by its 4 zero bytes.
  padded.insert(padded.end(), {0x01, 0x00, 0x00, 0x04, 0, 0, 0, 0});
  const Bytes stream_info = testing::read_file(known);
  padded.push_back(0x80);  // last block, STREAMINFO
  // In the source file the marker takes bytes 0 to 3 and the block's type byte is at 4. The copy
  // starts at 5 and takes the 3 length bytes and the 34-byte body; the type byte is written anew
  // above because this block must be marked as the last.
  padded.insert(padded.end(), stream_info.begin() + 5, stream_info.begin() + 8 + 34);
  expect_described(inspect_audio_file(dir.write("padded.flac", padded)),
                   {"FLAC", 96000, 2, 24, 3000});
}

TEST(InspectAudioFile, WritesEveryMemberInOrder) {
  testing::TempDir dir;
  const std::string path =
      dir.write("Take One.WAV", testing::wav16(2, 8, std::vector<std::int16_t>(8, 0)));
  // The blanks around the path are trimmed while the one inside the file name stays. Eight samples
  // in two channels are 4 frames, 0.5 seconds at 8 Hz, and 44 header bytes plus 16 data bytes make
  // 60.
  EXPECT_EQ(json::write_compact(to_json(inspect_audio_file("  " + path + " "))),
            "{\"path\":\"" + path +
                "\",\"fileName\":\"Take One.WAV\",\"extension\":\"wav\",\"format\":\"wav\","
                "\"formatLabel\":\"WAV\",\"codec\":\"PCM integer\",\"fileSizeBytes\":60,"
                "\"durationSeconds\":0.5,\"sampleRate\":8,\"channels\":2,"
                "\"bitDepth\":16,\"sampleFrames\":4}");

  const std::string flac = (dir.path() / "open.flac").string();
  ASSERT_TRUE(testing::write_flac(flac, std::vector<std::int32_t>(10, 0), 1, 16, 8000));
  testing::clear_flac_total(flac);
  // Unknown values are written as null, so the members stay present in the output.
  const std::string text = json::write_compact(to_json(inspect_audio_file(flac)));
  EXPECT_NE(text.find("\"durationSeconds\":null"), std::string::npos) << text;
  EXPECT_NE(text.find("\"sampleFrames\":null"), std::string::npos) << text;
}

TEST(InspectAudioFile, CountsMp3FramesFromAFullDecode) {
  if (!testing::lame_available()) {
    GTEST_SKIP() << "lame is not installed";
  }
  testing::TempDir dir;
  const std::string wav =
      dir.write("in.wav", testing::wav16(1, 44100, testing::test_signal16(44100, 1)));
  // The fixed bit rate makes the codec text below predictable.
  const auto mp3 = testing::encode_mp3(wav, (dir.path() / "demo.Mp3").string(), "-b 320");
  ASSERT_TRUE(mp3);
  const AudioFileInfo info = inspect_audio_file(*mp3);
  EXPECT_EQ(info.codec, "MP3 (320 kbps)");
  EXPECT_EQ(info.sample_rate, 44100u);
  EXPECT_EQ(info.channels, 1u);
  // MP3 has no sample bit depth to report, so the field stays empty.
  EXPECT_FALSE(info.bit_depth.has_value());
  // Gapless decoding gives back exactly the encoded frames.
  EXPECT_EQ(info.sample_frames, 44100u);
  EXPECT_EQ(info.extension, "mp3");
  EXPECT_EQ(info.format, "mp3");
  EXPECT_EQ(info.format_label, "MP3");
}

}  // namespace
}  // namespace quenbar::audio::decode
