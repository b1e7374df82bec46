/*
 * Checks the steps that turn path text into a checked path: normalizing the text, choosing a
 * format from the extension and refusing what cannot be read. The first three tests call the text
 * helpers alone with literal strings. The last one builds a real file and folder and runs
 * check_audio_path, whose variant result holds either a refusal with its kind and detail or the
 * path, format and size.
 */
#include "core/audio/formats/common/audio_format.hpp"

#include <gtest/gtest.h>

#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/formats/common/audio_path.hpp"
#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/text.hpp"

namespace quenbar::audio::formats {
namespace {

TEST(AudioFormat, ChoosesTheFormatFromTheExtensionAlone) {
  struct Case {
    const char* path;
    std::optional<AudioFormat> format;
    const char* written;  // the extension a refusal quotes
  };
  // Only the part after the last dot counts, so archive.wav.zip is a zip. A name whose only dot
  // comes first has no extension, and a trailing slash is ignored, so folder.wav/ still gives wav.
  const Case cases[] = {
      {"Song.WAV", AudioFormat::Wav, "WAV"},
      {"song.Wave", AudioFormat::Wav, "Wave"},
      {"mix.AIF", AudioFormat::Aiff, "AIF"},
      {"/music/mix.aiff", AudioFormat::Aiff, "aiff"},
      {"master.FLAC", AudioFormat::Flac, "FLAC"},
      {"demo.Mp3", AudioFormat::Mp3, "Mp3"},
      {"take.final.wav", AudioFormat::Wav, "wav"},
      {"take.aifc", std::nullopt, "aifc"},
      {"TAKE.AIFC", std::nullopt, "AIFC"},
      {"song.ogg", std::nullopt, "ogg"},
      {"archive.wav.zip", std::nullopt, "zip"},
      {"notes", std::nullopt, ""},
      {".wav", std::nullopt, ""},
      {"dir/.wav", std::nullopt, ""},
      {"track.", std::nullopt, ""},
      {"folder.wav/", AudioFormat::Wav, "wav"},
      {"", std::nullopt, ""},
      {"/", std::nullopt, ""},
      {"a/..", std::nullopt, ""},
      {"song.w\xC3\xA4v", std::nullopt, "w\xC3\xA4v"},  // no Unicode case folding
      {"song.\xFF", std::nullopt, ""},                  // not UTF-8: quoted as empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(audio_format_from_extension(c.path), c.format);
    EXPECT_EQ(extension_as_written(c.path), c.written);
  }
}

TEST(AudioFormat, RefusalQuotesTheSupportedList) {
  EXPECT_EQ(unsupported_extension_text("AIFC"),
            "Unsupported audio extension 'AIFC'. Supported: wav, wave, aif, aiff, flac, mp3.");
  EXPECT_EQ(unsupported_extension_text(""),
            "Unsupported audio extension ''. Supported: wav, wave, aif, aiff, flac, mp3.");
  EXPECT_EQ(format_name(AudioFormat::Aiff), "aiff");
  EXPECT_EQ(format_label(AudioFormat::Mp3), "MP3");
}

TEST(AudioPathText, TrimsUnicodeWhiteSpaceAndReplacesInvalidBytes) {
  EXPECT_EQ(normalize_path_text(" \t/a/TRACK.WAV\xE3\x80\x80\n"), "/a/TRACK.WAV");  // U+3000
  EXPECT_EQ(normalize_path_text("\xC2\xA0 \xE2\x80\xA8"), "");
  // FF can never start a character and C3 lacks its second byte here, so each gets its own U+FFFD.
  EXPECT_EQ(normalize_path_text("/a/\xFF\xC3.wav"), "/a/\xEF\xBF\xBD\xEF\xBF\xBD.wav");
  // E2 82 is a three-byte character cut short; its two bytes together become a single U+FFFD.
  EXPECT_EQ(normalize_path_text("/a/b\xE2\x82.wav"), "/a/b\xEF\xBF\xBD.wav");  // one unit
  EXPECT_TRUE(is_valid_utf8("caf\xC3\xA9"));
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // a surrogate
}

TEST(AudioPathChecks, RefuseInTheirOrder) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "x.wav");
  const std::string file = dir.write("real.flac", {1, 2, 3});
  struct Case {
    std::string path;
    FailureKind kind;
    std::string detail;
  };
  const std::string missing = (dir.path() / "missing.wav").string();
  const std::string folder = (dir.path() / "x.wav").string();
  // The order shows where a path breaks two rules: missing.ogg does not exist either, yet its
  // extension is what gets reported. The last path runs through a regular file, which the system
  // answers with ENOTDIR.
  const Case cases[] = {
      {"   ", FailureKind::EmptyPath, ""},
      {(dir.path() / "missing.ogg").string(), FailureKind::UnsupportedExtension, "ogg"},
      {"  " + missing + " ", FailureKind::FileUnavailable, missing},
      {folder, FailureKind::NotAFile, folder},
      {file + "/inner.wav", FailureKind::Io, "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto result = check_audio_path(c.path);
    // This check is fatal because std::get below would throw on the other alternative.
    ASSERT_TRUE(std::holds_alternative<PathRefusal>(result));
    EXPECT_EQ(std::get<PathRefusal>(result).kind, c.kind);
    EXPECT_EQ(std::get<PathRefusal>(result).detail, c.detail);
  }
  const auto ok = check_audio_path(" " + file + "\t");
  ASSERT_TRUE(std::holds_alternative<CheckedAudioPath>(ok));
  EXPECT_EQ(std::get<CheckedAudioPath>(ok).path, file);
  EXPECT_EQ(std::get<CheckedAudioPath>(ok).format, AudioFormat::Flac);
  // The size is that of the three bytes written above. They are no FLAC stream, so passing this
  // check says nothing about the content.
  EXPECT_EQ(std::get<CheckedAudioPath>(ok).file_size, 3u);
}

}  // namespace
}  // namespace quenbar::audio::formats
