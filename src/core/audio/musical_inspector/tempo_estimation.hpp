#pragma once

#include <functional>
#include <optional>
#include <span>

#include "core/audio/musical_inspector/metrical_level.hpp"
#include "core/audio/musical_inspector/musical_analysis_result.hpp"

namespace quenbar::audio::musical_inspector {

inline constexpr double min_tempo_bpm = 40.0;
inline constexpr double max_tempo_bpm = 240.0;
// Metrical levels are read up to the eighths of the fastest tempo.
inline constexpr double max_pulse_bpm = 2.0 * max_tempo_bpm;

// Tempo rounded to 0.1 BPM, halves away from zero.
double round_to_1(double bpm);

// Cosine similarity of the onset curve and its copy delayed by one beat at
// `bpm` (linear interpolation between frames), in 0..1.
double onset_curve_correlation(std::span<const double> curve, double frames_per_second, double bpm);

// Cosine similarity of `leading` and `following` delayed by one beat at
// `bpm` (linear interpolation between frames), in 0..1: how surely an onset
// of the one is followed a beat later by one of the other.
double onset_cross_correlation(std::span<const double> leading, std::span<const double> following,
                               double frames_per_second, double bpm);

// How much stronger the onset curve is on the beats of `bpm` than halfway
// between them, at the phase where the beats are strongest; 0 without onsets.
double onset_accent(std::span<const double> curve, double frames_per_second, double bpm);

// The tempo near `bpm` whose every multiple of a beat, as far as the curve
// reaches twice over, lines up best with the onset curve's autocorrelation:
// a period to a small fraction of a frame, where one beat's lag alone is read
// to about a frame. `bpm` where the curve holds fewer than two beats twice.
double refine_tempo(std::span<const double> curve, double frames_per_second, double bpm);

// The decision over the 401 candidate tempos, given the correlation at any
// tempo and, where known, the accent at any tempo: strongest candidate, the
// metrical level a listener taps, confidence, alternatives. `refine`, where
// given, turns the chosen level's grid tempo into an exact one. With `kit`
// (and `accent_at`) the level is weighed with a broad prior on the beat rate.
std::optional<BpmEstimate> choose_tempo(const std::function<double(double)>& correlation_at,
                                        const std::function<double(double)>& accent_at = {},
                                        const std::function<double(double)>& refine = {},
                                        const KitEvidence& kit = {});

// Onset rises of the kick's, the snare's and the hats' bands, in step with
// the whole flux, and the chord-change curve of music that holds notes; any
// may be empty.
struct BandFlux {
  std::span<const double> kick;
  std::span<const double> snare;
  std::span<const double> hats;
  std::span<const double> chord_changes;
};

// Tempo from the spectral flux of the FFT frames; nothing without a reliable
// pulse. The bands, where all are given, help choose the metrical level.
std::optional<BpmEstimate> estimate_bpm(std::span<const double> spectral_flux,
                                        double frames_per_second, BandFlux bands = {});

}  // namespace quenbar::audio::musical_inspector
