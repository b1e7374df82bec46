/*
 * Decides from a bin's frequency alone whether it counts towards flux and chroma.
 */
#include "core/audio/musical_inspector/frequency_bands.hpp"

#include <cmath>

namespace quenbar::audio::musical_inspector {

bool in_flux_band(double frequency_hz) {
  return frequency_hz >= 40.0 && frequency_hz <= 8000.0;
}

std::optional<unsigned> chroma_pitch_class(double frequency_hz) {
  if (!(frequency_hz >= 55.0 && frequency_hz <= 5000.0)) {
    return std::nullopt;
  }
  // Rounds to the nearest semitone number: 440 Hz gives 69, and 69 mod 12 is 9, an A.
  const double note = std::round(12.0 * std::log2(frequency_hz / 440.0) + 69.0);
  const double pitch_class = std::fmod(note, 12.0);
  return static_cast<unsigned>(pitch_class < 0.0 ? pitch_class + 12.0 : pitch_class);
}

}  // namespace quenbar::audio::musical_inspector
