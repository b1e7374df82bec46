/*
 * Writes the player's state as JSON, building each object key by key. A PlaybackState nests one
 * object for each of its two slots, and the enums inside go through the name tables at the top, so
 * they appear under their table names rather than as numbers. Only the slot id is also read back,
 * through the same table that writes it.
 */
#include "core/audio/playback/playback_state.hpp"

#include "core/json/record.hpp"

namespace quenbar::audio::playback {
namespace {

// kPlaybackStatuses in the header holds the same pairs, so a renamed string has to change in both
// places. The same goes for the two tables below.
constexpr json::Variant<PlaybackStatus> kStatuses[] = {
    {"empty", PlaybackStatus::Empty},
    {"stopped", PlaybackStatus::Stopped},
    {"playing", PlaybackStatus::Playing},
    {"paused", PlaybackStatus::Paused},
};

constexpr json::Variant<PlaybackSlotStatus> kSlotStatuses[] = {
    {"empty", PlaybackSlotStatus::Empty},
    {"ready", PlaybackSlotStatus::Ready},
    {"unavailable", PlaybackSlotStatus::Unavailable},
    {"corrupted", PlaybackSlotStatus::Corrupted},
    {"unsupported", PlaybackSlotStatus::Unsupported},
};

constexpr json::Variant<PlaybackSlotId> kSlotIds[] = {
    {"a", PlaybackSlotId::A},
    {"b", PlaybackSlotId::B},
};

}  // namespace

json::Value to_json(PlaybackStatus status) {
  return json::write_variant(status, kStatuses);
}

json::Value to_json(PlaybackSlotStatus status) {
  return json::write_variant(status, kSlotStatuses);
}

json::Value to_json(PlaybackSlotId slot) {
  return json::write_variant(slot, kSlotIds);
}

// Reading and writing share kSlotIds, so "b" written for PlaybackSlotId::B reads back as B.
void from_json(const json::Value& value, PlaybackSlotId& out) {
  out = json::read_variant(value, kSlotIds);
}

json::Value to_json(const PlaybackSlotState& state) {
  json::Value out = json::Value::object();
  out.set("slot", to_json(state.slot));
  out.set("status", to_json(state.status));
  // The std::optional members pass through json::write, while plain numbers go straight to set.
  // The keys repeat those of json_record in the header and have to stay equal to them.
  out.set("loadedPath", json::write(state.loaded_path));
  out.set("positionSeconds", state.position_seconds);
  out.set("durationSeconds", state.duration_seconds);
  out.set("volume", state.volume);
  out.set("effectiveGain", state.effective_gain);
  out.set("integratedLufs", json::write(state.integrated_lufs));
  out.set("rmsDbfs", json::write(state.rms_dbfs));
  out.set("truePeakDbtp", json::write(state.true_peak_dbtp));
  out.set("loudnessRangeLu", json::write(state.loudness_range_lu));
  out.set("stereoCorrelation", json::write(state.stereo_correlation));
  out.set("loudnessMatchGainDb", state.loudness_match_gain_db);
  out.set("samplePeak", json::write(state.sample_peak));
  out.set("sampleRate", json::write(state.sample_rate));
  out.set("channels", json::write(state.channels));
  out.set("lastError", json::write(state.last_error));
  return out;
}

json::Value to_json(const PlaybackState& state) {
  json::Value slots = json::Value::object();
  slots.set("a", to_json(state.slots.a));
  slots.set("b", to_json(state.slots.b));
  json::Value out = json::Value::object();
  out.set("status", to_json(state.status));
  out.set("activeSlot", to_json(state.active_slot));
  out.set("loudnessMatchEnabled", state.loudness_match_enabled);
  out.set("loudnessMatchAvailable", state.loudness_match_available);
  // Both slots have to be complete here, since the object is moved from and not used again.
  out.set("slots", std::move(slots));
  out.set("lastError", json::write(state.last_error));
  return out;
}

}  // namespace quenbar::audio::playback
