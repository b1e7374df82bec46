#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/audio/musical_inspector/musical_analysis_result.hpp"
#include "core/audio/problem_map/audio_issue_marker.hpp"
#include "core/audio/problem_map/audio_overview_point.hpp"
#include "core/json/record.hpp"

namespace quenbar::audio::metrics {

// The complete measurement of one stream. Levels in dB are rounded to 0.01;
// linear values, the duration and the correlation are not rounded.
struct AudioAnalysisResult {
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  std::uint64_t sample_frames = 0;
  double duration_seconds = 0.0;
  double sample_peak = 0.0;
  double sample_peak_dbfs = 0.0;
  double rms = 0.0;
  double rms_dbfs = 0.0;
  std::optional<double> integrated_lufs;
  double true_peak = 0.0;
  double true_peak_dbtp = 0.0;
  std::uint16_t true_peak_oversampling_factor = 0;
  std::optional<double> loudness_range_lu;
  std::optional<double> stereo_correlation;
  std::vector<problem_map::AudioOverviewPoint> overview;
  std::vector<problem_map::AudioIssueMarker> issue_markers;
  // Set by a full measurement; none from a levels-only one and in records read back without it.
  std::optional<musical_inspector::MusicalAnalysisResult> musical_analysis;

  bool operator==(const AudioAnalysisResult&) const = default;
};

// All 17 members written in their fixed order, none left out (absent ones as null). Write the
// value with json::write_compact for command answers and json::write_pretty for storage.
// Read from the object form (any order, unknown keys skipped, "overview" and "issueMarkers"
// defaulting to empty) or the positional form of 14 to 17 values.
inline auto json_record(json::Tag<AudioAnalysisResult>) {
  using R = AudioAnalysisResult;
  return json::record(
      "AudioAnalysisResult", json::required("sampleRate", &R::sample_rate),
      json::required("channels", &R::channels), json::required("sampleFrames", &R::sample_frames),
      json::required("durationSeconds", &R::duration_seconds),
      json::required("samplePeak", &R::sample_peak),
      json::required("samplePeakDbfs", &R::sample_peak_dbfs), json::required("rms", &R::rms),
      json::required("rmsDbfs", &R::rms_dbfs),
      json::optional("integratedLufs", &R::integrated_lufs),
      json::required("truePeak", &R::true_peak), json::required("truePeakDbtp", &R::true_peak_dbtp),
      json::required("truePeakOversamplingFactor", &R::true_peak_oversampling_factor),
      json::optional("loudnessRangeLu", &R::loudness_range_lu),
      json::optional("stereoCorrelation", &R::stereo_correlation),
      json::defaulted("overview", &R::overview), json::defaulted("issueMarkers", &R::issue_markers),
      json::optional("musicalAnalysis", &R::musical_analysis).array_omissible());
}

using json::from_json;
using json::to_json;

}  // namespace quenbar::audio::metrics
