#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/audio/musical_inspector/musical_analysis_result.hpp"

namespace quenbar::audio::musical_inspector {

// Krumhansl-Kessler probe-tone weights, index 0 the tonic.
inline constexpr std::array<double, 12> major_key_profile{6.35, 2.23, 3.48, 2.33, 4.38, 4.09,
                                                          2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
inline constexpr std::array<double, 12> minor_key_profile{6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                                          2.54, 4.75, 3.98, 2.69, 3.34, 3.17};

struct ScoredKey {
  unsigned tonic = 0;  // 0 (C) to 11 (B)
  MusicalMode mode = MusicalMode::Major;
  double correlation = 0.0;
};

// Pearson correlation of the chroma and the profile rotated to `tonic`, in -1..1.
double profile_correlation(std::span<const double, 12> chroma, std::span<const double, 12> profile,
                           unsigned tonic);

// The decision over scored candidates (in the order they were scored):
// ranking, margin, confidence and the runner-up.
std::optional<KeyEstimate> choose_key(std::span<const ScoredKey> candidates);

// Whether the sound holds enough notes for a key, given the sum over the
// chroma frames of the share of each that is sustained peaks: drums alone,
// however pitched their toms or long their cymbals, hold almost none.
bool holds_notes(double sustained_sum, std::uint64_t chroma_frames);

std::optional<KeyEstimate> estimate_key(const std::array<double, 12>& chroma_sums,
                                        std::uint64_t chroma_frames);

PitchClass pitch_class_from_index(unsigned index);

}  // namespace quenbar::audio::musical_inspector
