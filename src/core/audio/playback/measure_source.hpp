#pragma once

#include "core/audio/pcm/pcm_audio.hpp"
#include "core/audio/playback/playback_runtime.hpp"

namespace quenbar::audio::playback {

// Measures a decoded file's loudness and builds the source that plays it, taking the samples
// over without copying. A file that is not a whole number of frames, or has no rate or no
// channels, is not measured: it then has no loudness and floor levels.
PlaybackSource measure_source(pcm::PcmAudio audio);

}  // namespace quenbar::audio::playback
