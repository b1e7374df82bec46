#pragma once

#include "core/audio/spectrum/spectrum_snapshot.hpp"

namespace quenbar::audio::spectrum {

// Band-by-band differences (A minus B) and the gain that brings A to B's level,
// from the already rounded snapshot values.
SpectrumComparisonResult build_spectrum_comparison(SpectrumSnapshot a, SpectrumSnapshot b);

}  // namespace quenbar::audio::spectrum
