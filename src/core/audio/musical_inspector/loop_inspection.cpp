/*
 * Judges whether a sound can repeat, from the step between its last and first samples and from how
 * far its duration lies from a whole number of beats. The boundary figures are set before the
 * early returns, so they are present whatever the status; the beat figures need a usable duration
 * and tempo.
 */
#include "core/audio/musical_inspector/loop_inspection.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/audio/numeric/rounding.hpp"

namespace quenbar::audio::musical_inspector {

LoopInspectionResult inspect_loop(std::span<const double> head, std::span<const double> tail,
                                  double duration_seconds, std::optional<double> tempo_bpm) {
  double jump = 0.0;
  if (head.size() >= 2 && tail.size() >= 2) {
    const double h0 = head[0];
    const double h1 = head[1];
    const double t0 = tail[tail.size() - 1];
    const double t1 = tail[tail.size() - 2];
    // Takes the mean slope on both sides off the step, so a ramp running on across the join is no
    // jump: tail 0.1, 0.2 and head 0.3, 0.4 give 0.
    jump = std::abs((h0 - t0) - ((h1 - h0) + (t0 - t1)) / 2.0);
  }

  LoopInspectionResult result;
  result.boundary_discontinuity = numeric::round_to(jump, 10000.0);
  result.boundary_threshold = loop_boundary_threshold;
  result.boundary_risk = jump >= loop_boundary_threshold;

  if (!(duration_seconds >= 0.25) || !(duration_seconds <= 60.0)) {
    result.status = LoopInspectionStatus::NotApplicable;
    return result;
  }
  if (!tempo_bpm || !(*tempo_bpm > 0.0)) {
    result.status = LoopInspectionStatus::TempoUnavailable;
    return result;
  }

  const double tempo = *tempo_bpm;
  const double rounded_beats = std::fmax(std::round(duration_seconds * tempo / 60.0), 1.0);
  const auto beats = static_cast<std::uint32_t>(std::fmin(rounded_beats, 4294967295.0));
  const double drift_ms =
      std::abs(duration_seconds - static_cast<double>(beats) * 60.0 / tempo) * 1000.0;
  // Four hundredths of a beat within 8 to 25 ms: at 120 BPM a beat is 500 ms and the tolerance 20
  // ms.
  const double tolerance_ms = std::clamp(60000.0 / tempo * 0.04, 8.0, 25.0);

  result.status = drift_ms > tolerance_ms || result.boundary_risk
                      ? LoopInspectionStatus::Attention
                      : LoopInspectionStatus::GoodCandidate;
  result.nearest_beats = beats;
  if (beats % 4 == 0) {
    result.nearest_bars = beats / 4;
  }
  result.timing_drift_ms = numeric::round_to_hundredth(drift_ms);
  result.timing_tolerance_ms = numeric::round_to_hundredth(tolerance_ms);
  return result;
}

}  // namespace quenbar::audio::musical_inspector
