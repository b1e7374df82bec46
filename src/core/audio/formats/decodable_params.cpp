/*
 * Rejects WAV and AIFF headers that cannot be decoded and picks the sample encoding for a WAV
 * format. Both header checks start with the same zero and channel-count test; WAV then also needs
 * a supported format code and width, and a block align equal to its packed frame size.
 * wav_sample_encoding makes no checks of its own, so validate_decodable_wav has to pass first.
 */
#include "core/audio/formats/decodable_params.hpp"

#include <string>

#include "core/audio/formats/read_fault.hpp"

namespace quenbar::audio::formats {

void validate_audio_params(std::uint32_t channels, std::uint32_t sample_rate,
                           std::uint32_t bits_per_sample, std::uint32_t block_size) {
  // Zeros are tested first, so a header with both a zero field and too many channels is reported
  // as corrupted, not unsupported.
  if (channels == 0 || sample_rate == 0 || bits_per_sample == 0 || block_size == 0) {
    fail_corrupted("Audio header contains zero audio parameters.");
  }
  if (channels > kMaxChannels) {
    fail_unsupported("Channel count " + std::to_string(channels) +
                     " is not supported in this stage.");
  }
}

void validate_wav_encoding(std::uint16_t format_code, std::uint16_t bits_per_sample) {
  if (format_code == kWavFormatPcm) {
    if (bits_per_sample != 8 && bits_per_sample != 16 && bits_per_sample != 24 &&
        bits_per_sample != 32) {
      fail_unsupported("WAV PCM bit depth " + std::to_string(bits_per_sample) +
                       " is not supported.");
    }
    return;
  }
  if (format_code == kWavFormatFloat) {
    if (bits_per_sample != 32 && bits_per_sample != 64) {
      fail_unsupported("WAV float bit depth " + std::to_string(bits_per_sample) +
                       " is not supported.");
    }
    return;
  }
  fail_unsupported("WAV format code " + std::to_string(format_code) +
                   " is not supported in this stage.");
}

void validate_decodable_wav(const WavFmt& fmt) {
  validate_audio_params(fmt.channels, fmt.sample_rate, fmt.bits_per_sample, fmt.block_align);
  validate_wav_encoding(fmt.format_code, fmt.bits_per_sample);
  // The widths accepted above are whole bytes, so the division loses nothing: 2 channels of 24
  // bits give 2 * 3 = 6 bytes.
  const std::uint32_t frame_bytes = fmt.channels * (fmt.bits_per_sample / 8u);
  if (fmt.block_align != frame_bytes) {
    fail_unsupported("WAV block align " + std::to_string(fmt.block_align) + " does not match " +
                     std::to_string(fmt.channels) + " channels of " +
                     std::to_string(fmt.bits_per_sample) + " bits.");
  }
}

void validate_decodable_aiff(const AiffComm& comm) {
  validate_audio_params(comm.channels, comm.sample_rate, comm.bits_per_sample,
                        aiff_frame_bytes(comm.channels, comm.bits_per_sample));
}

SampleEncoding wav_sample_encoding(const WavFmt& fmt) {
  if (fmt.format_code == kWavFormatFloat) {
    // A float width other than 64 is taken as 32, which is right only after validation.
    return fmt.bits_per_sample == 64 ? SampleEncoding::Float64Le : SampleEncoding::Float32Le;
  }
  return *pcm_int_encoding(fmt.bits_per_sample, ByteOrder::Little, true);
}

}  // namespace quenbar::audio::formats
