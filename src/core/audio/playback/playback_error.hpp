#pragma once

#include <stdexcept>

namespace quenbar::audio::playback {

// A playback command's failure; what() is the text the page shows.
class PlaybackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kRuntimeLockPoisoned = "Playback runtime lock is poisoned.";
inline constexpr const char* kStreamLockPoisoned = "Playback stream lock is poisoned.";

}  // namespace quenbar::audio::playback
