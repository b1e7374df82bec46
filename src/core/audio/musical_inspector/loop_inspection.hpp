#pragma once

#include <optional>
#include <span>

#include "core/audio/musical_inspector/musical_analysis_result.hpp"

namespace quenbar::audio::musical_inspector {

inline constexpr double loop_boundary_threshold = 0.08;

// Whether a short file would loop cleanly: whole beats at the reported tempo
// against its duration, and the jump where its end meets its start.
// `head` and `tail` are the first and last mono samples, oldest first.
LoopInspectionResult inspect_loop(std::span<const double> head, std::span<const double> tail,
                                  double duration_seconds, std::optional<double> tempo_bpm);

}  // namespace quenbar::audio::musical_inspector
