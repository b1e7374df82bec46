#pragma once

#include <optional>
#include <span>

#include "core/audio/musical_inspector/musical_analysis_result.hpp"

namespace quenbar::audio::musical_inspector {

inline constexpr std::size_t max_profile_segments = 12;

// Loudness of up to 12 equal segments of the analysed span; nothing when the
// span is empty or every frame is quieter than -80 dBFS.
std::optional<EnergyProfile> build_energy_profile(std::span<const double> frame_energies,
                                                  double analyzed_seconds);

}  // namespace quenbar::audio::musical_inspector
