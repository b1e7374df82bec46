#pragma once

#include <cstddef>
#include <span>

#include "core/audio/musical_inspector/musical_analysis_result.hpp"

namespace quenbar::audio::musical_inspector {

// Transient events (local peaks of the onset strength above an adaptive
// threshold) counted in as many segments as the energy profile has.
TransientProfile build_transient_profile(std::span<const double> onset_strength,
                                         std::size_t frame_energy_count, double analyzed_seconds);

}  // namespace quenbar::audio::musical_inspector
