// Every malformed file goes through the three reader families (inspection, whole-file
// decoding, streaming analysis); each must refuse it with its own text and must not
// crash, hang or allocate from a lying header.

#include <FLAC/stream_decoder.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "core/audio/analysis/analyze_audio_file.hpp"
#include "core/audio/decode/inspect_audio_file.hpp"
#include "core/audio/formats/audio_fixtures.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio {
namespace {

using testing::Bytes;

// The prefix is the same in all three families, so one expected string can serve each of them. I/O
// failures are worded per family and are spelled out where they are tested.
std::string corrupted(const std::string& message) {
  return "Audio file is corrupted: " + message;
}
std::string unsupported(const std::string& message) {
  return "Unsupported audio data: " + message;
}

// What each family answers; an absent inspection text means the inspection describes the
// file (it checks less than the decoders).
struct Expected {
  // Absent and empty differ in meaning for the reader of a case, but both are compared with "",
  // the answer of inspect_text when nothing was thrown.
  std::optional<std::string> inspect;
  std::string decode;
  std::string analyze;
};

// The order is that of the fields: inspection, decoding, analysis. Cases whose texts differ
// between the families fill the three by hand.
Expected all(const std::string& text) {
  return {text, text, text};
}
// For faults that the inspection does not look for, such as a bit depth that no decoder supports
// or a missing SSND chunk.
Expected decoders_only(const std::string& text) {
  return {std::nullopt, text, text};
}

// Turns the outcome into text so that the families can be compared alike: the error's words, or ""
// when the call returns. Only the family's own error type is caught; any other exception leaves
// the helper and fails the test, so a reader that leaks a foreign type is noticed.
std::string inspect_text(const std::string& path) {
  try {
    decode::inspect_audio_file(path);
  } catch (const decode::AudioInspectError& error) {
    return error.what();
  }
  return "";
}

// The decoded audio is dropped, since only success or the error's text matters here.
std::string decode_text(const std::string& path) {
  try {
    pcm::load_pcm_audio(path);
  } catch (const pcm::PcmDecodeError& error) {
    return error.what();
  }
  return "";
}

std::string analyze_text(const std::string& path) {
  // The flag stays false for the whole call, so a cancelled analysis can never be mistaken for a
  // refusal.
  std::atomic<bool> cancel{false};
  try {
    analysis::analyze_audio_file(path, cancel, {});
  } catch (const analysis::AnalysisError& error) {
    return error.what();
  }
  return "";
}

Bytes wav_with(const std::vector<Bytes>& chunks) {
  return testing::riff_wave(chunks);
}

// 64 bytes are 16 frames of 16-bit stereo, the default frame count of comm_16bit_stereo, so the
// sound and the header agree unless a case changes one of them.
Bytes some_pcm() {
  return Bytes(64, 0x10);
}

// The type changes only the four letters after the FORM size. An AIFC case must also give
// aiff_comm a compression type, or it tests the lack of one.
Bytes aiff_with(const std::vector<Bytes>& chunks, std::string_view type = "AIFF") {
  return testing::form(type, chunks);
}

Bytes comm_16bit_stereo(std::uint32_t frames = 16) {
  return testing::aiff_comm(2, frames, 16, testing::ext80(44100));
}

// Works on its own copy, so the caller can cut the same good file again. The size fields inside
// are left as they were and now promise more than the file holds. A size above the current one
// would append zeros instead of cutting.
Bytes truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Overwrites the four bytes at offset and leaves the length alone. The offset is not checked, so
// offset + 4 must not exceed the size of bytes. In a whole WAV or AIFF file the first chunk's id
// is at 12 and its size at 16; in a lone SSND chunk the sound offset is at 8.
Bytes lying_size(Bytes bytes, std::size_t offset, std::uint32_t size, bool big_endian) {
  for (int i = 0; i < 4; ++i) {
    // Big-endian puts the high byte first: 0x7FFFFFFF has shift 24 at i = 0 and gives 7F.
    // Little-endian starts at shift 0, so 0xFFFFFFF0 gives F0 first.
    const int shift = big_endian ? 8 * (3 - i) : 8 * i;
    bytes[offset + i] = static_cast<std::uint8_t>(size >> shift);
  }
  return bytes;
}

// The view carries no terminator, so text("fLaC") is exactly four bytes.
Bytes text(std::string_view content) {
  return Bytes(content.begin(), content.end());
}

TEST(MalformedFiles, EachFamilyRefusesWithItsOwnText) {
  const Bytes fmt16 = testing::wav_fmt(1, 2, 44100, 4, 16);
  // The whole file is 108 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data header and 64 of
  // sound. Cutting it to 18 leaves six bytes of the first chunk header, and cutting off 5 leaves
  // 59 of the 64 sound bytes promised.
  const Bytes good_wav = wav_with({fmt16, testing::chunk("data", some_pcm())});
  const Bytes good_aiff = aiff_with({comm_16bit_stereo(), testing::aiff_ssnd(some_pcm())});
  // A COMM body needs 18 bytes: 2 for channels, 4 for frames, 2 for bits and 10 for the rate. This
  // one stops two short.
  Bytes comm_short_body = testing::chunk("COMM", Bytes(16, 1), true);
  // Complete as a plain AIFF COMM; it is wrong only inside an AIFC form, where a compression type
  // must follow the rate.
  Bytes aifc_no_type = testing::aiff_comm(2, 16, 16, testing::ext80(44100));
  // Long enough to pass the checks for a short header, so the refusal comes from the missing
  // marker or, for MP3, from finding no frame.
  const std::string lorem(200, 'x');

  struct Case {
    std::string name;
    Bytes bytes;
    Expected expected;
  };
  // The extension in the name picks the reader, which is why WAV bytes named silence-wav.mp3 reach
  // the MP3 decoder. A case should break one thing only, or an earlier check may answer first. So
  // nine-channels.wav has a matching block align of 9 * 2 = 18 and 36 bytes of sound, two whole
  // frames, while bad-align.wav states 2 where 2 channels of 16 bits need 4.
  const std::vector<Case> cases = {
      // WAV structure
      {"empty.wav", {}, all(corrupted("WAV header is too short."))},
      {"eleven.wav", truncated(good_wav, 11), all(corrupted("WAV header is too short."))},
      {"text.wav", text(lorem), all(corrupted("Expected RIFF/WAVE header."))},
      {"rifx.wav", [&] { Bytes b = good_wav; b[3] = 'X'; return b; }(),
       all(corrupted("Expected RIFF/WAVE header."))},
      {"no-fmt.wav", wav_with({testing::chunk("data", some_pcm())}),
       all(corrupted("WAV fmt chunk was not found."))},
      {"no-data.wav", wav_with({fmt16, testing::chunk("LIST", Bytes(10, 0))}),
       all(corrupted("WAV data chunk was not found."))},
      {"half-header.wav", truncated(good_wav, 12 + 6), all(corrupted("WAV fmt chunk was not found."))},
      {"cut-in-data.wav", truncated(good_wav, good_wav.size() - 5),
       all(corrupted("WAV chunk extends beyond file size."))},
      // A 4 GiB data chunk claimed by a file of a few dozen bytes.
      {"huge-data.wav",
       wav_with({fmt16, testing::chunk("data", some_pcm(), false, 0xFFFFFFFFu)}),
       all(corrupted("WAV chunk extends beyond file size."))},
      {"huge-fmt.wav", lying_size(good_wav, 16, 0xFFFFFFF0u, false),
       all(corrupted("WAV chunk extends beyond file size."))},
      {"short-fmt.wav", wav_with({testing::chunk("fmt ", Bytes(14, 1)), testing::chunk("data", some_pcm())}),
       all(corrupted("WAV fmt chunk is too short."))},
      {"zero-rate.wav", wav_with({testing::wav_fmt(1, 2, 0, 4, 16), testing::chunk("data", some_pcm())}),
       {corrupted("WAV fmt chunk contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters.")}},
      {"zero-channels.wav",
       wav_with({testing::wav_fmt(1, 0, 44100, 4, 16), testing::chunk("data", some_pcm())}),
       {corrupted("WAV fmt chunk contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters.")}},
      {"zero-bits.wav", wav_with({testing::wav_fmt(1, 2, 44100, 4, 0), testing::chunk("data", some_pcm())}),
       decoders_only(corrupted("Audio header contains zero audio parameters."))},
      {"nine-channels.wav",
       wav_with({testing::wav_fmt(1, 9, 44100, 18, 16), testing::chunk("data", Bytes(36, 0))}),
       decoders_only(unsupported("Channel count 9 is not supported in this stage."))},
      {"extensible.wav",
       wav_with({testing::wav_fmt(0xFFFE, 2, 44100, 4, 16), testing::chunk("data", some_pcm())}),
       all(unsupported("WAV format code 65534 is not supported in this stage."))},
      {"twelve-bit.wav", wav_with({testing::wav_fmt(1, 2, 44100, 4, 12), testing::chunk("data", some_pcm())}),
       decoders_only(unsupported("WAV PCM bit depth 12 is not supported."))},
      {"half-float.wav", wav_with({testing::wav_fmt(3, 2, 44100, 4, 16), testing::chunk("data", some_pcm())}),
       decoders_only(unsupported("WAV float bit depth 16 is not supported."))},
      // A block align that does not match the samples would be read as garbage.
      {"bad-align.wav", wav_with({testing::wav_fmt(1, 2, 44100, 2, 16), testing::chunk("data", some_pcm())}),
       decoders_only(unsupported("WAV block align 2 does not match 2 channels of 16 bits."))},
      {"wide-align.wav",
       wav_with({testing::wav_fmt(1, 1, 44100, 60000, 16), testing::chunk("data", some_pcm())}),
       decoders_only(unsupported("WAV block align 60000 does not match 1 channels of 16 bits."))},
      // AIFF structure
      {"empty.aiff", {}, all(corrupted("AIFF header is too short."))},
      {"wave.aif", [&] { Bytes b = good_aiff; std::copy_n("WAVE", 4, b.begin() + 8); return b; }(),
       all(corrupted("Expected FORM/AIFF or FORM/AIFC header."))},
      {"text.aif", text(lorem), all(corrupted("Expected FORM/AIFF or FORM/AIFC header."))},
      {"short-comm.aiff", aiff_with({comm_short_body, testing::aiff_ssnd(some_pcm())}),
       all(corrupted("AIFF COMM chunk is too short."))},
      {"aifc-no-type.aif", aiff_with({aifc_no_type, testing::aiff_ssnd(some_pcm())}, "AIFC"),
       all(corrupted("AIFC COMM chunk has no compression type."))},
      {"float.aif",
       aiff_with({testing::aiff_comm(2, 16, 32, testing::ext80(44100), "fl32"),
                  testing::aiff_ssnd(some_pcm())},
                 "AIFC"),
       all(unsupported("AIFC compression 'fl32' is not supported in this stage."))},
      {"binary-type.aif",
       aiff_with({testing::aiff_comm(2, 16, 16, testing::ext80(44100), "\xFF" "abc"),
                  testing::aiff_ssnd(some_pcm())},
                 "AIFC"),
       all(unsupported("AIFC compression '\xEF\xBF\xBD" "abc' is not supported in this stage."))},
      // The whole text, not the part before the NUL.
      {"nul-type.aif",
       aiff_with({testing::aiff_comm(2, 16, 16, testing::ext80(44100), std::string_view("a\0bc", 4)),
                  testing::aiff_ssnd(some_pcm())},
                 "AIFC"),
       all(unsupported("AIFC compression 'a\xEF\xBF\xBD" "bc' is not supported in this stage."))},
      {"no-comm.aiff", aiff_with({testing::aiff_ssnd(some_pcm())}),
       all(corrupted("AIFF COMM chunk was not found."))},
      {"no-ssnd.aiff", aiff_with({comm_16bit_stereo()}),
       decoders_only(corrupted("AIFF SSND chunk was not found."))},
      {"short-ssnd.aiff", aiff_with({comm_16bit_stereo(), testing::chunk("SSND", Bytes(6, 0), true)}),
       decoders_only(corrupted("AIFF SSND chunk is too short."))},
      {"ssnd-offset.aiff",
       aiff_with({comm_16bit_stereo(),
                  lying_size(testing::aiff_ssnd(some_pcm()), 8, 0x7FFFFFFF, true)}),
       decoders_only(corrupted("AIFF SSND offset exceeds chunk size."))},
      {"invalid-rate.aiff",
       aiff_with({testing::aiff_comm(2, 16, 16, Bytes(10, 0)), testing::aiff_ssnd(some_pcm())}),
       all(corrupted("AIFF sample rate is invalid."))},
      {"tiny-rate.aiff",
       aiff_with({testing::aiff_comm(2, 16, 16, testing::ext80(0.4)), testing::aiff_ssnd(some_pcm())}),
       {corrupted("AIFF COMM chunk contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters.")}},
      {"huge-rate.aiff",
       aiff_with({testing::aiff_comm(2, 16, 16, testing::ext80(1e12)), testing::aiff_ssnd(some_pcm())}),
       all(corrupted("AIFF sample rate is outside supported range."))},
      {"zero-channels.aiff",
       aiff_with({testing::aiff_comm(0, 16, 16, testing::ext80(44100)), testing::aiff_ssnd(some_pcm())}),
       {corrupted("AIFF COMM chunk contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters."),
        corrupted("Audio header contains zero audio parameters.")}},
      {"nine-channels.aiff",
       aiff_with({testing::aiff_comm(9, 2, 16, testing::ext80(44100)), testing::aiff_ssnd(Bytes(36, 0))}),
       decoders_only(unsupported("Channel count 9 is not supported in this stage."))},
      {"eight-bit.aiff",
       aiff_with({testing::aiff_comm(1, 4, 8, testing::ext80(8000)), testing::aiff_ssnd(Bytes(4, 1))}),
       decoders_only(unsupported("PCM bit depth 8 is not supported."))},
      {"huge-comm.aiff", lying_size(good_aiff, 16, 0xFFFFFFFF, true),
       all(corrupted("AIFF chunk extends beyond file size."))},
      // FLAC: the inspection reads the metadata itself; the decoders go through libFLAC.
      {"empty.flac", {},
       {corrupted("FLAC file is too short."), corrupted("FLAC stream information was not found."),
        corrupted("FLAC stream information was not found.")}},
      {"text.flac", text(lorem),
       {corrupted("Expected FLAC stream marker."), corrupted("FLAC stream lost synchronization."),
        corrupted("FLAC stream lost synchronization.")}},
      {"marker-only.flac", [&] { Bytes b = text("fLaC"); b.resize(50, 0); return b; }(),
       {corrupted("FLAC STREAMINFO block has invalid length."), corrupted("FLAC metadata is invalid."),
        corrupted("FLAC metadata is invalid.")}},
      // MP3: one decoder for all three.
      {"empty.mp3", {}, all(corrupted("MP3 file is empty."))},
      {"text.mp3", text(lorem), all(corrupted("No decodable MP3 frames were found."))},
      {"silence-wav.mp3", testing::wav16(2, 44100, std::vector<std::int16_t>(2000, 0)),
       all(corrupted("No decodable MP3 frames were found."))},
  };

  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each name must be unique: a repeated one would overwrite the earlier file and upset the
    // count after the loop.
    const std::string path = dir.write(c.name, c.bytes);
    if (c.expected.inspect) {
      EXPECT_EQ(inspect_text(path), *c.expected.inspect);
    } else {
      // A case marked as decoders only also fails once the inspection starts to refuse it, so a
      // stricter inspection has to be recorded in the table.
      EXPECT_EQ(inspect_text(path), "") << "the inspection describes what it does not decode";
    }
    EXPECT_EQ(decode_text(path), c.expected.decode);
    EXPECT_EQ(analyze_text(path), c.expected.analyze);
  }
  // Nothing was left beside the fixtures.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
  }
  // One entry per case means that no reader left a temporary or converted file in the folder.
  EXPECT_EQ(entries, cases.size());
}

// Byte offsets where a FLAC file's frames end, the first one where its metadata ends.
std::vector<std::uint64_t> flac_frame_ends(const std::string& path) {
  // Walks the file with libFLAC one step at a time and notes the position after each. Any failure
  // ends the walk early and gives a short or empty list, so the caller must check the list before
  // indexing it.
  FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
  // libFLAC refuses to start without a write and an error callback. The samples are not needed,
  // but the answer must be to continue, or decoding would abort at the first frame.
  const auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame*, const FLAC__int32* const[],
                        void*) { return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE; };
  const auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
  std::vector<std::uint64_t> ends;
  if (FLAC__stream_decoder_init_file(decoder, path.c_str(), write, nullptr, error, nullptr) ==
          FLAC__STREAM_DECODER_INIT_STATUS_OK &&
      FLAC__stream_decoder_process_until_end_of_metadata(decoder)) {
    FLAC__uint64 position = 0;
    // The position is taken before the state is tested, so the end of the metadata goes in first
    // and the end of the file is included. The final position can appear twice, once after the
    // last frame and once after the step that finds the end of the stream.
    while (FLAC__stream_decoder_get_decode_position(decoder, &position)) {
      ends.push_back(position);
      if (FLAC__stream_decoder_get_state(decoder) == FLAC__STREAM_DECODER_END_OF_STREAM ||
          !FLAC__stream_decoder_process_single(decoder)) {
        break;
      }
    }
  }
  // Deleting the decoder also finishes it and closes the file, whether or not the walk succeeded.
  FLAC__stream_decoder_delete(decoder);
  return ends;
}

// A FLAC file cut at a frame boundary ends cleanly for libFLAC; when its header states the
// length, the decoders must report the loss rather than measure a shorter track.
TEST(MalformedFiles, FlacCutAtAFrameBoundaryIsCorruptedWhenItsLengthIsStated) {
  testing::TempDir dir;
  // 3 * 8000 mono frames at 8000 Hz are 3 s, enough for several FLAC frames.
  const std::vector<std::int16_t> signal = testing::test_signal16(3 * 8000, 1, 8000);
  // The encoder takes 32-bit integers; the values keep their 16-bit range, matching the 16 bits
  // passed to write_flac.
  const std::vector<std::int32_t> samples(signal.begin(), signal.end());
  const std::string whole = (dir.path() / "whole.flac").string();
  ASSERT_TRUE(testing::write_flac(whole, samples, 1, 16, 8000));
  const Bytes bytes = testing::read_file(whole);
  const std::vector<std::uint64_t> ends = flac_frame_ends(whole);
  // Must be fatal, as ends[2] is read below. Index 0 is the end of the metadata, so index 2 is the
  // end of the second frame.
  ASSERT_GE(ends.size(), 4U);
  // Shows that the walk reached the end of the file and that its positions are true file offsets,
  // fit for cutting.
  ASSERT_EQ(ends.back(), bytes.size());

  struct Case {
    std::string name;
    std::uint64_t size;
  };
  for (const Case& c :
       std::vector<Case>{{"header-only.flac", ends.front()}, {"two-frames.flac", ends[2]}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(c.name, truncated(bytes, c.size));
    // The inspection reads only the header, which still states 3 s.
    EXPECT_EQ(decode::inspect_audio_file(path).sample_frames, 3U * 8000U);
    // A header that promises 24000 samples is contradicted both by no frames at all and by two
    // frames.
    EXPECT_EQ(decode_text(path), corrupted("FLAC stream ended unexpectedly."));
    EXPECT_EQ(analyze_text(path), corrupted("FLAC stream ended unexpectedly."));
    // Without a stated length, what is there is all there is.
    testing::clear_flac_total(path);
    // This holds even for header-only.flac, which has no frame left: with the total cleared, an
    // empty track is accepted.
    EXPECT_EQ(decode_text(path), "");
    EXPECT_EQ(analyze_text(path), "");
  }
  // The uncut file decodes, so the refusals above come from the cut and not from the encoding.
  EXPECT_EQ(decode_text(whole), "");
}

TEST(MalformedFiles, PathsAreRefusedBeforeAnyFileIsOpened) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.wav");
  const std::string missing = (dir.path() / "missing.flac").string();
  const std::string folder = (dir.path() / "folder.wav").string();
  struct Case {
    std::string path;
    std::string text;
  };
  // The relative names are not created by this test, yet they get the extension text, so the
  // extension is judged before the file is looked up. The missing path is given with trailing
  // spaces and quoted without them.
  const Case cases[] = {
      {" \t ", "Path is empty."},
      {"song.OGG",
       "Unsupported audio extension 'OGG'. Supported: wav, wave, aif, aiff, flac, mp3."},
      {"take.aifc",
       "Unsupported audio extension 'aifc'. Supported: wav, wave, aif, aiff, flac, mp3."},
      {"notes", "Unsupported audio extension ''. Supported: wav, wave, aif, aiff, flac, mp3."},
      {missing + "  ", "Audio file is unavailable or was moved: " + missing},
      {folder, "Path is not a file: " + folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(inspect_text(c.path), c.text);
    EXPECT_EQ(decode_text(c.path), c.text);
    EXPECT_EQ(analyze_text(c.path), c.text);
  }
  // Only the I/O text differs between the families.
  const std::string through_file = dir.write("plain.wav", {1}) + "/x.wav";
  EXPECT_EQ(inspect_text(through_file), "Audio file I/O error: Not a directory");
  EXPECT_EQ(decode_text(through_file), "PCM decode I/O error: Not a directory");
  EXPECT_EQ(analyze_text(through_file), "Audio analysis I/O error: Not a directory");
}

TEST(MalformedFiles, UnreadableFileFailsAtOpening) {
  // Root may open files without any permission bits, so the expected refusals would not occur.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root from reading";
  }
  testing::TempDir dir;
  const Bytes wav = testing::wav16(1, 8000, std::vector<std::int16_t>(8, 0));
  const std::string wav_path = dir.write("locked.wav", wav);
  // WAV bytes under a FLAC name do no harm here, since the open fails before any content is read.
  const std::string flac_path = dir.write("locked.flac", wav);
  // Permissions are removed only after writing. The file can still be found and is still a regular
  // file, so the path checks pass and the failure comes from opening it.
  std::filesystem::permissions(wav_path, std::filesystem::perms::none);
  std::filesystem::permissions(flac_path, std::filesystem::perms::none);
  EXPECT_EQ(inspect_text(wav_path), "Audio file I/O error: Permission denied");
  EXPECT_EQ(decode_text(wav_path), "PCM decode I/O error: Permission denied");
  EXPECT_EQ(analyze_text(wav_path), "Audio analysis I/O error: Permission denied");
  // libFLAC opens the file itself and reports the failure as its own.
  EXPECT_EQ(decode_text(flac_path), corrupted("FLAC decoder could not open the file."));
}

}  // namespace
}  // namespace quenbar::audio
