#pragma once

#include <string_view>

#include "core/audio/playback/playback_runtime.hpp"

namespace quenbar::audio::playback {

// Decodes the file at path (as pcm::load_pcm_audio does: same samples, same errors) and
// measures it as measure_source does, to the same bits, while it decodes: the samples are
// decoded straight into their final place and measured on a second thread as they arrive.
// Blocking. Throws pcm::PcmDecodeError.
PlaybackSource load_source(std::string_view path);

}  // namespace quenbar::audio::playback
