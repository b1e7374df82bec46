#pragma once

#include <cstdint>
#include <span>

#include "core/audio/playback/shared_runtime.hpp"

namespace quenbar::audio::playback {

// Fill one output buffer from the player: the active slot while playing, converted to the
// device's rate by the slot's band-limited resampler (at the device's own rate, frame for
// frame), its channels mapped onto the device's, volume and loudness-match gain applied,
// limited to -1..1 and converted; silence otherwise. Tries the
// runtime lock once and writes silence when it is busy or poisoned, or while a load measures
// its file. Never blocks or allocates: these run on the sound system's real-time thread.
void render_output_f32(SharedRuntime& shared, std::span<float> out);
void render_output_f64(SharedRuntime& shared, std::span<double> out);
void render_output_i16(SharedRuntime& shared, std::span<std::int16_t> out);
void render_output_u16(SharedRuntime& shared, std::span<std::uint16_t> out);

}  // namespace quenbar::audio::playback
