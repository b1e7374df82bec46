#pragma once

#include <cstdint>

#include "core/audio/formats/common/reader_texts.hpp"
#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {

// The most a whole-file decode may hold: 2 GiB of 32-bit samples (about 90 minutes of 48 kHz
// stereo). A larger file is refused before memory runs out, not decoded.
inline constexpr std::uint64_t kMaxDecodedSamples = (std::uint64_t{2} << 30) / sizeof(float);

// Throws PcmDecodeError (unsupported data) when a decode of `samples` samples would pass the cap.
inline void check_decoded_size(std::uint64_t samples) {
  if (samples > kMaxDecodedSamples) {
    throw PcmDecodeError(PcmDecodeError::Kind::Unsupported, formats::texts::kDecodedTooLarge);
  }
}

}  // namespace quenbar::audio::pcm
