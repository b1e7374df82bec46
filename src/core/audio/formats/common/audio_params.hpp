#pragma once

#include <cstdint>

namespace quenbar::audio::formats {

inline constexpr std::uint16_t kMaxChannels = 8;

// The checks every decoding reader makes on a header: any zero gives Corrupted "Audio
// header contains zero audio parameters."; more than eight channels give Unsupported
// "Channel count {channels} is not supported in this stage.".
void validate_audio_params(std::uint32_t channels, std::uint32_t sample_rate,
                           std::uint32_t bits_per_sample, std::uint32_t block_size);

}  // namespace quenbar::audio::formats
