#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/playback/playback_state.hpp"
#include "core/audio/playback/resampler.hpp"

namespace quenbar::audio::playback {

// One decoded file with the loudness measured when it was loaded. Never changed after
// loading; the slot and the renderer read the samples in place.
struct PlaybackSource {
  std::optional<double> integrated_lufs;
  std::optional<double> loudness_range_lu;
  std::optional<double> stereo_correlation;
  std::string decoded_path;
  std::vector<float> samples;  // interleaved by channel
  double duration_seconds = 0.0;
  double sample_peak = 0.0;
  double rms_dbfs = -120.0;
  double true_peak_dbtp = -120.0;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;

  // Whole frames only: a trailing partial frame is never played.
  [[nodiscard]] std::uint64_t frames() const noexcept {
    return channels == 0 ? 0 : samples.size() / channels;
  }
};

struct PlaybackSlot {
  std::shared_ptr<const PlaybackSource> source;
  std::optional<std::string> loaded_path;
  std::optional<std::string> last_error;
  double position_frames = 0.0;  // fractional: the renderer steps by source rate / device rate
  float volume = 1.0f;
  PlaybackSlotStatus status = PlaybackSlotStatus::Empty;
  // Raised by every load request; a load that finishes with an older number is dropped.
  std::uint64_t load_generation = 0;
  // Converts the source to the output rate when the two differ; made off the sound thread.
  std::unique_ptr<Resampler> resampler;

  PlaybackSlotState snapshot(PlaybackSlotId id, double loudness_match_gain_db) const;
};

inline constexpr std::size_t kInitialOutputChannels = 2;
inline constexpr std::uint32_t kInitialOutputSampleRate = 48000;
inline constexpr float kMaxVolume = 1.5f;
inline constexpr double kMaxLoudnessMatchCutDb = -60.0;

// Everything the commands and the renderer share, guarded by one lock (see SharedRuntime).
struct PlaybackRuntime {
  PlaybackSlot slot_a;
  PlaybackSlot slot_b;
  std::optional<std::string> last_error;
  std::size_t output_channels = kInitialOutputChannels;
  std::uint32_t output_sample_rate = kInitialOutputSampleRate;
  PlaybackSlotId active_slot = PlaybackSlotId::A;
  bool loudness_match_enabled = false;
  PlaybackStatus status = PlaybackStatus::Stopped;  // never Empty: that is derived
  // Loads measuring their file right now; the renderer stays silent and holds the playhead.
  std::size_t loads_measuring = 0;
  // The slot the renderer last played, so a switch restarts the other slot's resampler.
  std::optional<PlaybackSlotId> last_rendered;

  PlaybackSlot& slot(PlaybackSlotId id) { return id == PlaybackSlotId::A ? slot_a : slot_b; }
  const PlaybackSlot& slot(PlaybackSlotId id) const {
    return id == PlaybackSlotId::A ? slot_a : slot_b;
  }
  PlaybackSlot& active() { return slot(active_slot); }
  const PlaybackSlot& active() const { return slot(active_slot); }

  // Both slots hold a source with an integrated loudness.
  bool loudness_match_available() const;
  // The cut that brings the louder slot down to the quieter one's loudness: min(La, Lb) - Lx,
  // within -60..0 dB; 0 when matching is off or unavailable.
  double loudness_match_gain_db(PlaybackSlotId id) const;

  PlaybackState snapshot() const;

  // The rate every loaded slot shares; none when no slot is loaded or their rates differ.
  std::optional<std::uint32_t> shared_source_rate() const;

  // Gives each loaded slot whose rate differs from the output's a resampler for that pair;
  // drops the ones no longer needed into `dropped` (freed by the caller after the lock).
  void prepare_resamplers(std::vector<std::unique_ptr<Resampler>>& dropped);
};

// A resampler for the source on an output of the given rate; none when none is needed or it
// cannot be made (the renderer then interpolates between neighbouring frames).
std::unique_ptr<Resampler> resampler_for(const PlaybackSource& source,
                                         std::uint32_t output_rate) noexcept;

}  // namespace quenbar::audio::playback
