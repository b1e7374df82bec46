#pragma once

#include <cstdint>

#include "core/audio/formats/aiff_chunks.hpp"
#include "core/audio/formats/sample_encoding.hpp"
#include "core/audio/formats/wav_fmt_chunk.hpp"

namespace quenbar::audio::formats {

inline constexpr std::uint16_t kMaxChannels = 8;

// The checks the decoding readers (whole-file and analysis) make on a header: any zero
// gives Corrupted "Audio header contains zero audio parameters."; more than eight
// channels give Unsupported "Channel count {channels} is not supported in this stage.".
void validate_audio_params(std::uint32_t channels, std::uint32_t sample_rate,
                           std::uint32_t bits_per_sample, std::uint32_t block_size);

// Integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits; anything else is
// Unsupported with the WAV bit-depth or format-code text.
void validate_wav_encoding(std::uint16_t format_code, std::uint16_t bits_per_sample);

// A "fmt " chunk the decoding readers can read: the two checks above, then a block align
// that matches one sample per channel, since samples are read back to back.
void validate_decodable_wav(const WavFmt& fmt);

// A COMM chunk the decoding readers can read: the parameter checks above, with the frame
// size the AIFF readers count.
void validate_decodable_aiff(const AiffComm& comm);

// The encoding of one sample of a validated WAV format.
SampleEncoding wav_sample_encoding(const WavFmt& fmt);

}  // namespace quenbar::audio::formats
