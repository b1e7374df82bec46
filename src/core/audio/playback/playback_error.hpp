#pragma once

#include <stdexcept>
#include <string>

#include "core/json/error.hpp"

namespace quenbar::audio::playback {

// A playback command's failure; what() is the text the page shows.
class PlaybackError : public std::runtime_error {
 public:
  // NoOutputDevice: the machine has no default output; OutputDevice: the device refused the
  // stream; Internal: the player's own state is unusable.
  enum class Kind { NoOutputDevice, OutputDevice, Internal };

  PlaybackError(Kind kind, const std::string& text)
      : std::runtime_error(json::error_text(text)), kind_(kind) {}

  [[nodiscard]] Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

inline constexpr const char* kRuntimeLockPoisoned = "Playback runtime lock is poisoned.";
inline constexpr const char* kStreamLockPoisoned = "Playback stream lock is poisoned.";

}  // namespace quenbar::audio::playback
