#pragma once

#include <cstdint>

namespace quenbar::audio::playback {

// The application-wide two-slot player. Until playback lands it only holds the format
// assumed before the first output stream opens.
class PlaybackEngine {
 public:
  static constexpr uint16_t kInitialOutputChannels = 2;
  static constexpr uint32_t kInitialOutputSampleRate = 48000;
};

}  // namespace quenbar::audio::playback
