#pragma once

#include <optional>

namespace quenbar::audio::musical_inspector {

// Whether an FFT bin at this frequency takes part in the spectral flux (40 Hz to 8 kHz).
bool in_flux_band(double frequency_hz);

// The pitch class (0 = C ... 11 = B, A = 440 Hz) a bin at this frequency adds
// to the chroma, or nothing outside 55 Hz to 5 kHz.
std::optional<unsigned> chroma_pitch_class(double frequency_hz);

}  // namespace quenbar::audio::musical_inspector
