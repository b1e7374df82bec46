#pragma once

#include <string>

#include "core/audio/pcm/pcm_audio.hpp"

namespace quenbar::audio::pcm {

// The whole MP3 decode, which sizes its buffer from the decoder's own length estimate
// rather than a count of the frame headers first. Throws PcmDecodeError or
// PcmDecodeCancelled.
PcmAudio load_mp3_pcm(const std::string& path, const PcmCancelTest& cancelled);

}  // namespace quenbar::audio::pcm
