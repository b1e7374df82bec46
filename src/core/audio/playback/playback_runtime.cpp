/*
 * Derives what the page sees from the shared player state, and decides how sources of differing
 * rates and loudness fit the output. Snapshots combine each slot with a gain computed from both
 * slots, so they need the runtime lock held throughout. Resamplers are matched to the current
 * output rate whenever a source or that rate changes.
 */
#include "core/audio/playback/playback_runtime.hpp"

#include <algorithm>
#include <cmath>

namespace quenbar::audio::playback {

PlaybackSlotState PlaybackSlot::snapshot(PlaybackSlotId id, double loudness_match_gain_db) const {
  PlaybackSlotState out;
  out.slot = id;
  out.status = status;
  out.loaded_path = loaded_path;
  out.volume = volume;
  // Decibels to a linear factor: -6 dB gives about 0.50, so a volume of 1.0 yields an effective
  // gain of about 0.50.
  const auto linear = static_cast<float>(std::pow(10.0, loudness_match_gain_db / 20.0));
  out.effective_gain = volume * linear;
  out.loudness_match_gain_db = loudness_match_gain_db;
  out.last_error = last_error;
  // Without a source the remaining fields keep their defaults.
  if (source) {
    out.position_seconds = position_frames / static_cast<double>(source->sample_rate);
    out.duration_seconds = source->duration_seconds;
    out.integrated_lufs = source->integrated_lufs;
    out.rms_dbfs = source->rms_dbfs;
    out.true_peak_dbtp = source->true_peak_dbtp;
    out.loudness_range_lu = source->loudness_range_lu;
    out.stereo_correlation = source->stereo_correlation;
    out.sample_peak = source->sample_peak;
    out.sample_rate = source->sample_rate;
    out.channels = source->channels;
  }
  return out;
}

bool PlaybackRuntime::loudness_match_available() const {
  return slot_a.source && slot_a.source->integrated_lufs && slot_b.source &&
         slot_b.source->integrated_lufs;
}

double PlaybackRuntime::loudness_match_gain_db(PlaybackSlotId id) const {
  if (!loudness_match_enabled || !loudness_match_available()) {
    return 0.0;
  }
  const double a = *slot_a.source->integrated_lufs;
  const double b = *slot_b.source->integrated_lufs;
  const double own = id == PlaybackSlotId::A ? a : b;
  // With A at -9 LUFS and B at -14, A gets -14 - -9 = -5 dB and B gets 0. The result is never a
  // boost, so matching cannot add clipping.
  return std::clamp(std::min(a, b) - own, kMaxLoudnessMatchCutDb, 0.0);
}

std::unique_ptr<Resampler> resampler_for(const PlaybackSource& source,
                                         std::uint32_t output_rate) noexcept {
  if (source.sample_rate == 0 || source.channels == 0 || source.sample_rate == output_rate ||
      output_rate == 0) {
    return nullptr;
  }
  try {
    return std::make_unique<Resampler>(source.sample_rate, output_rate, source.channels);
  } catch (...) {
    // Swallowing the failure keeps the function noexcept, and the file can still be played.
    return nullptr;  // the renderer then steps through the source without a filter
  }
}

std::optional<std::uint32_t> PlaybackRuntime::shared_source_rate() const {
  std::optional<std::uint32_t> rate;
  for (const PlaybackSlot* slot : {&slot_a, &slot_b}) {
    if (!slot->source) {
      continue;
    }
    // Files at 44100 and 48000 Hz give none; a single loaded slot decides alone.
    if (rate && *rate != slot->source->sample_rate) {
      return std::nullopt;
    }
    rate = slot->source->sample_rate;
  }
  return rate;
}

void PlaybackRuntime::prepare_resamplers(std::vector<std::unique_ptr<Resampler>>& dropped) {
  for (PlaybackSlot* slot : {&slot_a, &slot_b}) {
    if (!slot->source) {
      continue;
    }
    const PlaybackSource& source = *slot->source;
    // A resampler that already fits is kept, along with whatever state it holds.
    if (slot->resampler &&
        slot->resampler->converts(source.sample_rate, output_sample_rate, source.channels)) {
      continue;
    }
    // Handed over before being replaced, since assigning over it would free it under the lock; the
    // entry may be null.
    dropped.push_back(std::move(slot->resampler));
    slot->resampler = resampler_for(source, output_sample_rate);
  }
}

PlaybackState PlaybackRuntime::snapshot() const {
  PlaybackState out;
  // Empty is worked out here from the active slot, so the stored status need not follow sources
  // coming and going.
  out.status = active().source ? status : PlaybackStatus::Empty;
  out.active_slot = active_slot;
  out.loudness_match_enabled = loudness_match_enabled;
  out.loudness_match_available = loudness_match_available();
  out.slots.a = slot_a.snapshot(PlaybackSlotId::A, loudness_match_gain_db(PlaybackSlotId::A));
  out.slots.b = slot_b.snapshot(PlaybackSlotId::B, loudness_match_gain_db(PlaybackSlotId::B));
  // The transport's own error comes first, then the active slot's.
  out.last_error = last_error ? last_error : active().last_error;
  return out;
}

}  // namespace quenbar::audio::playback
