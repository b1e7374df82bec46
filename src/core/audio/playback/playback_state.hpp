#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/value.hpp"

namespace quenbar::audio::playback {

enum class PlaybackStatus { Empty, Stopped, Playing, Paused };
enum class PlaybackSlotStatus { Empty, Ready, Unavailable, Corrupted, Unsupported };
enum class PlaybackSlotId { A, B };

json::Value to_json(PlaybackStatus status);
json::Value to_json(PlaybackSlotStatus status);
json::Value to_json(PlaybackSlotId slot);
// Only "a" and "b"; anything else is the reader's "unknown variant".
void from_json(const json::Value& value, PlaybackSlotId& out);

// What the player reports of one slot.
struct PlaybackSlotState {
  PlaybackSlotId slot = PlaybackSlotId::A;
  PlaybackSlotStatus status = PlaybackSlotStatus::Empty;
  std::optional<std::string> loaded_path;
  double position_seconds = 0.0;
  double duration_seconds = 0.0;
  float volume = 1.0f;
  float effective_gain = 1.0f;
  std::optional<double> integrated_lufs;
  std::optional<double> rms_dbfs;
  std::optional<double> true_peak_dbtp;
  std::optional<double> loudness_range_lu;
  std::optional<double> stereo_correlation;
  double loudness_match_gain_db = 0.0;
  std::optional<double> sample_peak;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::string> last_error;
};

struct PlaybackSlotsState {
  PlaybackSlotState a;
  PlaybackSlotState b;
};

// The answer of every playback command.
struct PlaybackState {
  PlaybackStatus status = PlaybackStatus::Empty;
  PlaybackSlotId active_slot = PlaybackSlotId::A;
  bool loudness_match_enabled = false;
  bool loudness_match_available = false;
  PlaybackSlotsState slots;
  std::optional<std::string> last_error;
};

json::Value to_json(const PlaybackSlotState& state);
json::Value to_json(const PlaybackState& state);

}  // namespace quenbar::audio::playback
