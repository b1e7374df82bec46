#pragma once

#include <stdexcept>
#include <string>

#include "core/json/error.hpp"

namespace quenbar::audio::playback {

// A playback command's failure; what() is the text the page shows.
class PlaybackError : public std::runtime_error {
 public:
  explicit PlaybackError(const std::string& text) : std::runtime_error(json::error_text(text)) {}
  explicit PlaybackError(const char* text) : PlaybackError(std::string(text)) {}
};

inline constexpr const char* kRuntimeLockPoisoned = "Playback runtime lock is poisoned.";
inline constexpr const char* kStreamLockPoisoned = "Playback stream lock is poisoned.";

}  // namespace quenbar::audio::playback
