/*
 * Defines the snapshot that describes the player to its callers, together with the tables and
 * records that map it to JSON. A PlaybackState holds the transport's status and two slot
 * snapshots, one of which active_slot names. For each enum a json_variants overload hands out its
 * name table, and for each struct a json_record overload pairs keys with member pointers, so a new
 * enumerator or member needs an entry there as well.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace quenbar::audio::playback {

enum class PlaybackStatus { Empty, Stopped, Playing, Paused };
enum class PlaybackSlotStatus { Empty, Ready, Unavailable, Corrupted, Unsupported };
enum class PlaybackSlotId { A, B };

inline constexpr json::Variant<PlaybackStatus> kPlaybackStatuses[] = {
    {"empty", PlaybackStatus::Empty},
    {"stopped", PlaybackStatus::Stopped},
    {"playing", PlaybackStatus::Playing},
    {"paused", PlaybackStatus::Paused},
};
// The tag argument picks the overload, and since its template argument is an enum of this
// namespace, an unqualified call finds it by argument-dependent lookup. Returning a reference to
// the array keeps its length in the type.
constexpr const auto& json_variants(json::Tag<PlaybackStatus>) {
  return kPlaybackStatuses;
}

inline constexpr json::Variant<PlaybackSlotStatus> kPlaybackSlotStatuses[] = {
    {"empty", PlaybackSlotStatus::Empty},
    {"ready", PlaybackSlotStatus::Ready},
    {"unavailable", PlaybackSlotStatus::Unavailable},
    {"corrupted", PlaybackSlotStatus::Corrupted},
    {"unsupported", PlaybackSlotStatus::Unsupported},
};
constexpr const auto& json_variants(json::Tag<PlaybackSlotStatus>) {
  return kPlaybackSlotStatuses;
}

// As a command argument only "a" and "b"; anything else is the reader's "unknown variant".
inline constexpr json::Variant<PlaybackSlotId> kPlaybackSlotIds[] = {
    {"a", PlaybackSlotId::A},
    {"b", PlaybackSlotId::B},
};
constexpr const auto& json_variants(json::Tag<PlaybackSlotId>) {
  return kPlaybackSlotIds;
}

// What the player reports of one slot.
struct PlaybackSlotState {
  PlaybackSlotId slot = PlaybackSlotId::A;
  PlaybackSlotStatus status = PlaybackSlotStatus::Empty;
  // Empty means there is no value to report, which differs from a real reading of zero: a stereo
  // correlation of 0.0, for example, is a valid measurement. The other optional members work
  // alike.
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
  // In decibels, unlike the two linear factors above; the default of 0.0 dB equals a factor of
  // 10^(0/20) = 1.
  double loudness_match_gain_db = 0.0;
  std::optional<double> sample_peak;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint16_t> channels;
  std::optional<std::string> last_error;
};

struct PlaybackSlotsState {
  PlaybackSlotState a;
  // A default-made b still carries PlaybackSlotId::A in its slot member, so whoever fills it has
  // to set that too.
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

// Written in this order; a number that is not finite as null, as the writer does.
inline auto json_record(json::Tag<PlaybackSlotState>) {
  using S = PlaybackSlotState;
  // The required entries are the plain members and the optional ones are the std::optional
  // members. A member that changes between the two has to change its entry as well.
  return json::record(
      "PlaybackSlotState", json::required("slot", &S::slot), json::required("status", &S::status),
      json::optional("loadedPath", &S::loaded_path),
      json::required("positionSeconds", &S::position_seconds),
      json::required("durationSeconds", &S::duration_seconds), json::required("volume", &S::volume),
      json::required("effectiveGain", &S::effective_gain),
      json::optional("integratedLufs", &S::integrated_lufs),
      json::optional("rmsDbfs", &S::rms_dbfs), json::optional("truePeakDbtp", &S::true_peak_dbtp),
      json::optional("loudnessRangeLu", &S::loudness_range_lu),
      json::optional("stereoCorrelation", &S::stereo_correlation),
      json::required("loudnessMatchGainDb", &S::loudness_match_gain_db),
      json::optional("samplePeak", &S::sample_peak), json::optional("sampleRate", &S::sample_rate),
      json::optional("channels", &S::channels), json::optional("lastError", &S::last_error));
}

inline auto json_record(json::Tag<PlaybackSlotsState>) {
  return json::record("PlaybackSlotsState", json::required("a", &PlaybackSlotsState::a),
                      json::required("b", &PlaybackSlotsState::b));
}

// Nests through slots, whose own record above in turn holds the two slot records.
inline auto json_record(json::Tag<PlaybackState>) {
  using S = PlaybackState;
  return json::record("PlaybackState", json::required("status", &S::status),
                      json::required("activeSlot", &S::active_slot),
                      json::required("loudnessMatchEnabled", &S::loudness_match_enabled),
                      json::required("loudnessMatchAvailable", &S::loudness_match_available),
                      json::required("slots", &S::slots),
                      json::optional("lastError", &S::last_error));
}

}  // namespace quenbar::audio::playback
