/*
 * Keeps the wording of reader failures as constants and, where a number or a type has to appear in
 * the sentence, as small functions that build a std::string. Texts ending in a colon and a space
 * or in an open quote are fragments that something must follow; those ending in a full stop are
 * whole sentences. Being inline, they can be included by several source files without clashing
 * definitions.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every text a reader's failure shows, in one place, so the readers of one fault cannot drift
// apart.
namespace quenbar::audio::formats::texts {

// What a family says around the detail (failure_text puts them together).
inline constexpr const char* kEmptyPath = "Path is empty.";
// Ends inside an open quote that kSupportedList closes, so the extension goes between the two and
// the list after the second: xyz reads as "Unsupported audio extension 'xyz'. Supported: ".
inline constexpr const char* kUnsupportedExtension = "Unsupported audio extension '";
inline constexpr const char* kSupportedList = "'. Supported: ";
// This and the three prefixes after it end in a colon and a space, so a detail is appended without
// a separator of its own.
inline constexpr const char* kFileUnavailable = "Audio file is unavailable or was moved: ";
inline constexpr const char* kNotAFile = "Path is not a file: ";
inline constexpr const char* kCorrupted = "Audio file is corrupted: ";
inline constexpr const char* kUnsupported = "Unsupported audio data: ";
// fail_cancelled throws with an empty message, so the words for a cancelled run have to come from
// outside the fault.
inline constexpr const char* kAnalysisCancelled = "Audio analysis was cancelled.";
// Unlike the prefixes above, the three I/O texts carry no colon, so whoever appends the system's
// text also has to add the separator.
inline constexpr const char* kInspectionIo = "Audio file I/O error";
inline constexpr const char* kDecodingIo = "PCM decode I/O error";
inline constexpr const char* kAnalysisIo = "Audio analysis I/O error";

// Any format.
inline constexpr const char* kUnexpectedEnd = "Unexpected end of file.";
inline constexpr const char* kZeroAudioParams = "Audio header contains zero audio parameters.";
// The count is written in decimal, so 6 gives "Channel count 6 is not supported in this stage."
inline std::string channel_count_unsupported(std::uint32_t channels) {
  return "Channel count " + std::to_string(channels) + " is not supported in this stage.";
}
// Takes 32 bits where the WAV counterpart below takes 16, so a depth read from a wider field is
// shown uncut.
inline std::string pcm_bit_depth_unsupported(std::uint32_t bits) {
  return "PCM bit depth " + std::to_string(bits) + " is not supported.";
}
// The limit is spelled out in the text, so it has to change together with the check that enforces
// it.
inline constexpr const char* kDecodedTooLarge = "Decoded audio larger than 2 GiB is not supported.";

// WAV.
inline constexpr const char* kWavHeaderTooShort = "WAV header is too short.";
inline constexpr const char* kWavHeaderExpected = "Expected RIFF/WAVE header.";
// This text and the next keep two faults apart: arithmetic on a chunk's size that overflows, and a
// size that computes properly yet reaches past the end of the file.
inline constexpr const char* kWavChunkOverflow = "WAV chunk size overflow.";
inline constexpr const char* kWavChunkBeyondEnd = "WAV chunk extends beyond file size.";
inline constexpr const char* kWavFmtTooShort = "WAV fmt chunk is too short.";
inline constexpr const char* kWavFmtZeroParams = "WAV fmt chunk contains zero audio parameters.";
inline constexpr const char* kWavFmtMissing = "WAV fmt chunk was not found.";
inline constexpr const char* kWavDataMissing = "WAV data chunk was not found.";
inline std::string wav_format_code_unsupported(std::uint16_t code) {
  return "WAV format code " + std::to_string(code) + " is not supported in this stage.";
}
// Integer and float depths have separate texts because the same number can suit one and not the
// other: SampleEncoding has a 24-bit integer layout but no 24-bit float, and a 64-bit float but no
// 64-bit integer.
inline std::string wav_pcm_bit_depth_unsupported(std::uint16_t bits) {
  return "WAV PCM bit depth " + std::to_string(bits) + " is not supported.";
}
inline std::string wav_float_bit_depth_unsupported(std::uint16_t bits) {
  return "WAV float bit depth " + std::to_string(bits) + " is not supported.";
}
// All three values are shown so the mismatch can be checked from the message alone: block align 3
// with 2 channels of 16 bits, where 2 * 2 = 4 bytes make a frame.
inline std::string wav_block_align_mismatch(std::uint16_t block_align, std::uint16_t channels,
                                            std::uint16_t bits) {
  return "WAV block align " + std::to_string(block_align) + " does not match " +
         std::to_string(channels) + " channels of " + std::to_string(bits) + " bits.";
}

// AIFF and AIFC.
inline constexpr const char* kAiffHeaderTooShort = "AIFF header is too short.";
inline constexpr const char* kAiffHeaderExpected = "Expected FORM/AIFF or FORM/AIFC header.";
inline constexpr const char* kAiffChunkOverflow = "AIFF chunk size overflow.";
inline constexpr const char* kAiffChunkBeyondEnd = "AIFF chunk extends beyond file size.";
inline constexpr const char* kAiffCommTooShort = "AIFF COMM chunk is too short.";
inline constexpr const char* kAiffCommZeroParams =
    "AIFF COMM chunk contains zero audio parameters.";
inline constexpr const char* kAiffCommMissing = "AIFF COMM chunk was not found.";
inline constexpr const char* kAifcNoCompressionType = "AIFC COMM chunk has no compression type.";
// The view is copied into a std::string so that it can be joined with +, and it needs no
// terminating zero. Type ulaw gives "AIFC compression 'ulaw' is not supported in this stage."
inline std::string aifc_compression_unsupported(std::string_view type) {
  return "AIFC compression '" + std::string(type) + "' is not supported in this stage.";
}
inline constexpr const char* kAiffSsndTooShort = "AIFF SSND chunk is too short.";
inline constexpr const char* kAiffSsndOffsetOverflow = "AIFF SSND offset overflow.";
inline constexpr const char* kAiffSsndOffsetBeyondChunk = "AIFF SSND offset exceeds chunk size.";
inline constexpr const char* kAiffSsndMissing = "AIFF SSND chunk was not found.";
inline constexpr const char* kAiffRateInvalid = "AIFF sample rate is invalid.";
inline constexpr const char* kAiffRateOutOfRange = "AIFF sample rate is outside supported range.";

// FLAC: the header as inspection reads it.
inline constexpr const char* kFlacTooShort = "FLAC file is too short.";
inline constexpr const char* kFlacMarkerExpected = "Expected FLAC stream marker.";
inline constexpr const char* kFlacStreamInfoMissing = "FLAC STREAMINFO block was not found.";
inline constexpr const char* kFlacBlockOverflow = "FLAC metadata block size overflow.";
inline constexpr const char* kFlacBlockBeyondEnd = "FLAC metadata block extends beyond file size.";
inline constexpr const char* kFlacStreamInfoLength = "FLAC STREAMINFO block has invalid length.";
inline constexpr const char* kFlacStreamInfoZeroRate = "FLAC STREAMINFO sample rate is zero.";
// FLAC: the stream as the decoder reads it.
inline constexpr const char* kFlacNoStreamInfo = "FLAC stream information was not found.";
inline constexpr const char* kFlacChannelMismatch =
    "FLAC frame channel count does not match the stream information.";
inline constexpr const char* kFlacLostSync = "FLAC stream lost synchronization.";
inline constexpr const char* kFlacBadFrameHeader = "FLAC frame header is invalid.";
inline constexpr const char* kFlacChecksumMismatch = "FLAC frame checksum does not match.";
inline constexpr const char* kFlacUnparseable = "FLAC stream cannot be parsed.";
inline constexpr const char* kFlacMetadataInvalid = "FLAC metadata is invalid.";
inline constexpr const char* kFlacOutOfMemory = "FLAC decoder ran out of memory.";
inline constexpr const char* kFlacAborted = "FLAC decoding was aborted.";
inline constexpr const char* kFlacCannotSeek = "FLAC decoder could not seek.";
inline constexpr const char* kFlacCannotRead = "FLAC file could not be read.";
inline constexpr const char* kFlacCannotOpen = "FLAC decoder could not open the file.";
inline constexpr const char* kFlacCannotStart = "FLAC decoder could not start.";
inline constexpr const char* kFlacEndedEarly = "FLAC stream ended unexpectedly.";
inline constexpr const char* kFlacTooManySamples =
    "FLAC stream holds more samples than its header states.";
// Interleaved samples make whole frames only when their count divides by the channel count; 7
// samples in 2 channels leave half a frame over.
inline constexpr const char* kFlacUnaligned = "FLAC sample count is not aligned to channel count.";
inline std::string flac_bit_depth_unsupported(std::uint32_t bits) {
  return "Bit depth " + std::to_string(bits) + " is not supported for signed integer scaling.";
}

// MP3.
inline constexpr const char* kMp3Empty = "MP3 file is empty.";
// Another fragment: the reason is appended after the colon and space.
inline constexpr const char* kMp3DecoderCannotStart = "MP3 decoder could not start: ";
inline constexpr const char* kMp3Cancelled = "MP3 decode was cancelled.";
inline constexpr const char* kMp3ZeroParams = "MP3 frame contains zero audio parameters.";
// Takes a signed int, so a negative count would show with its minus sign.
inline std::string mp3_channel_count_unsupported(int channels) {
  return "MP3 channel count " + std::to_string(channels) + " is not supported.";
}
inline constexpr const char* kMp3ShapeChange =
    "MP3 files with sample-rate or channel-count changes are not supported.";
inline constexpr const char* kMp3BadSampleCount = "MP3 decoder returned an invalid sample count.";
inline constexpr const char* kMp3NoFrames = "No decodable MP3 frames were found.";
inline constexpr const char* kMp3Unaligned = "MP3 sample count is not aligned to channel count.";

}  // namespace quenbar::audio::formats::texts
