/*
 * Rejects header values that decoding cannot work with. Zeros are tested first, so nine channels
 * with a zero sample rate are reported as corrupted, not as an unsupported channel count.
 */
#include "core/audio/formats/common/audio_params.hpp"

#include "core/audio/formats/common/read_fault.hpp"
#include "core/audio/formats/common/reader_texts.hpp"

namespace quenbar::audio::formats {

void validate_audio_params(std::uint32_t channels, std::uint32_t sample_rate,
                           std::uint32_t bits_per_sample, std::uint32_t block_size) {
  if (channels == 0 || sample_rate == 0 || bits_per_sample == 0 || block_size == 0) {
    fail_corrupted(texts::kZeroAudioParams);
  }
  if (channels > kMaxChannels) {
    fail_unsupported(texts::channel_count_unsupported(channels));
  }
}

}  // namespace quenbar::audio::formats
