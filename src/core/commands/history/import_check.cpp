/*
 * Decides whether an imported history entry may be stored, using tests that read the entry without
 * changing it. check_imported_entry relies on imported_entry_is_valid, which tests texts and lists
 * and then passes the measurement to analysis_values_are_valid; that one descends into the musical
 * analysis and its two profiles. Time limits are handed down the same way: the file's duration
 * bounds overview points, markers and the analyzed stretch, which in turn bounds the profile
 * segments. The first failed test ends the check, and the error does not say which it was.
 */
#include "core/commands/history/import_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/dispatch/command_error.hpp"
#include "core/storage/store/page_time.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::commands::history {

namespace {

using audio::metrics::AudioAnalysisResult;
using audio::musical_inspector::EnergyProfile;
using audio::musical_inspector::MusicalAnalysisResult;
using audio::musical_inspector::TransientProfile;

// Spans measured against a duration may end this much after it (the rounding of the times).
constexpr double kEndTolerance = 0.01;
constexpr double kMaxAnalyzedSeconds = 180.0;
constexpr std::size_t kMaxOverviewPoints = 180;
constexpr std::size_t kMaxIssueMarkers = 48;
constexpr std::size_t kMaxProfileSegments = 12;
constexpr std::size_t kMaxTriggeredRules = 100;
constexpr std::size_t kMaxExportFindings = 100;
// Text limits are inclusive and measured with storage::count_scalar_values, not in bytes.
constexpr std::uint64_t kMaxFileNameChars = 1024;
constexpr std::uint64_t kMaxVersionChars = 128;
constexpr std::uint32_t kMaxNearestBeats = 1000;
constexpr std::uint32_t kMaxNearestBars = 250;
constexpr std::uint32_t kMaxTransientEvents = 20000;

// Matching is exact, including case: "wav" passes and "WAV" does not. A new format, target or
// status has to be added to these lists, or entries that use it are refused on import.
constexpr std::array<std::string_view, 4> kFormats = {"wav", "mp3", "aiff", "flac"};
constexpr std::array<std::string_view, 11> kTargetIds = {
    "streaming",  "spotify", "appleMusic", "yandexMusic",   "youtube",    "soundCloud",
    "shortVideo", "club",    "cdMaster",   "archiveMaster", "distributor"};
constexpr std::array<std::string_view, 3> kStatuses = {"excellent", "improve", "needsWork"};

// N is deduced from the argument, so one function serves lists of different lengths.
template <std::size_t N>
bool is_one_of(const std::string& text, const std::array<std::string_view, N>& allowed) {
  return std::find(allowed.begin(), allowed.end(), text) != allowed.end();
}

bool finite(double value) {
  return std::isfinite(value);
}

// An absent value passes; only a value that is present has to be finite.
bool finite_or_null(const std::optional<double>& value) {
  return !value || finite(*value);
}

// Finite and within [low, high]; -0 counts as 0.
bool within(double value, double low, double high) {
  return finite(value) && value >= low && value <= high;
}

// The finite test is what stops positive infinity, which would pass the comparison. NaN fails
// either way.
bool non_negative(double value) {
  return finite(value) && value >= 0.0;
}

// An empty text passes here, unlike in text_within.
bool length_within(const std::string& text, std::uint64_t max_chars) {
  return storage::count_scalar_values(text) <= max_chars;
}

// For texts that must say something: blank ones fail however short they are.
bool text_within(const std::string& text, std::uint64_t max_chars) {
  return !storage::is_blank(text) && length_within(text, max_chars);
}

// A span starting at or after 0, not ending before it starts, ending at most at `limit`.
bool span_within(double start, double end, double limit) {
  return finite(start) && finite(end) && start >= 0.0 && end >= start &&
         end <= limit + kEndTolerance;
}

// Requires 1 to 12 segments and a peak index that names one of them: with 12 segments the highest
// index accepted is 11. Segment times are measured against the analyzed stretch, not the whole
// file.
bool energy_profile_is_valid(const EnergyProfile& profile, double analyzed) {
  const auto& segments = profile.segments;
  if (segments.empty() || segments.size() > kMaxProfileSegments ||
      !within(profile.dynamic_range_db, 0.0, 120.0) ||
      profile.peak_segment_index >= segments.size()) {
    return false;
  }
  return std::all_of(segments.begin(), segments.end(), [analyzed](const auto& s) {
    return span_within(s.start_seconds, s.end_seconds, analyzed) &&
           within(s.relative_energy, 0.0, 1.0) && within(s.rms_dbfs, -120.0, 0.0);
  });
}

// Besides the limits on each segment, the profile has to agree with itself: its total must equal
// the sum of the segments' event counts.
bool transient_profile_is_valid(const TransientProfile& profile, double analyzed) {
  const auto& segments = profile.segments;
  if (segments.empty() || segments.size() > kMaxProfileSegments ||
      !within(profile.events_per_second, 0.0, 100.0) ||
      profile.total_events > kMaxTransientEvents) {
    return false;
  }
  // Each count is checked before it is added, so 12 segments of at most 20000 events reach 240000
  // at the highest and the sum cannot overflow.
  std::uint64_t sum = 0;
  for (const auto& s : segments) {
    if (!span_within(s.start_seconds, s.end_seconds, analyzed) ||
        !within(s.relative_density, 0.0, 1.0) || s.event_count > kMaxTransientEvents) {
      return false;
    }
    sum += s.event_count;
  }
  // Segment counts of 3, 0 and 4 pass only with a stated total of 7.
  return sum == profile.total_events;
}

// Tempo, key and both profiles are optional and pass when absent; the analyzed length and the
// loop's boundary values are required. The duration must already be known to be finite, because a
// NaN would make the comparison below false and lift the upper limit.
bool musical_analysis_is_valid(const MusicalAnalysisResult& musical, double duration) {
  const double analyzed = musical.analyzed_seconds;
  // The stretch may exceed neither the file nor 180 seconds, apart from the tolerance: a 30-second
  // file allows 30.01 and a 300-second file 180.01.
  if (!non_negative(analyzed) ||
      analyzed > std::min(duration, kMaxAnalyzedSeconds) + kEndTolerance) {
    return false;
  }
  // The main tempo and its alternatives share one range, 40 to 240 inclusive, with at most two
  // alternatives. An empty list of alternatives passes.
  if (const auto& bpm = musical.bpm) {
    if (!within(bpm->value, 40.0, 240.0) || !within(bpm->confidence, 0.0, 1.0) ||
        bpm->alternatives.size() > 2 ||
        !std::all_of(bpm->alternatives.begin(), bpm->alternatives.end(),
                     [](double v) { return within(v, 40.0, 240.0); })) {
      return false;
    }
  }
  if (musical.key && !within(musical.key->confidence, 0.0, 1.0)) {
    return false;
  }
  // Beats, bars, drift and tolerance are tested only when present. The discontinuity may be 0, but
  // the threshold has to be above 0.
  const auto& loop = musical.loop_inspector;
  if ((loop.nearest_beats && *loop.nearest_beats > kMaxNearestBeats) ||
      (loop.nearest_bars && *loop.nearest_bars > kMaxNearestBars) ||
      (loop.timing_drift_ms && !non_negative(*loop.timing_drift_ms)) ||
      (loop.timing_tolerance_ms && !non_negative(*loop.timing_tolerance_ms)) ||
      !non_negative(loop.boundary_discontinuity) || !finite(loop.boundary_threshold) ||
      loop.boundary_threshold <= 0.0) {
    return false;
  }
  if (musical.energy_profile && !energy_profile_is_valid(*musical.energy_profile, analyzed)) {
    return false;
  }
  // Last test: an absent transient profile makes the whole musical analysis valid at this point.
  return !musical.transient_profile ||
         transient_profile_is_valid(*musical.transient_profile, analyzed);
}

}  // namespace

// The duration is tested first because the later span tests use it as their limit. An infinite
// duration would otherwise let any finite end time through.
bool analysis_values_are_valid(const AudioAnalysisResult& analysis) {
  const double duration = analysis.duration_seconds;
  if (analysis.sample_rate == 0 || analysis.channels == 0 || !non_negative(duration)) {
    return false;
  }
  // Levels only have to be finite, with no range imposed, so a peak above 0 dBFS passes. Minus
  // infinity, the mathematical dBFS value of digital silence, is refused.
  for (const double level : {analysis.sample_peak, analysis.sample_peak_dbfs, analysis.rms,
                             analysis.rms_dbfs, analysis.true_peak, analysis.true_peak_dbtp}) {
    if (!finite(level)) {
      return false;
    }
  }
  // The three measurements may be null, but the oversampling factor has to be at least 1.
  if (!finite_or_null(analysis.integrated_lufs) || !finite_or_null(analysis.loudness_range_lu) ||
      !finite_or_null(analysis.stereo_correlation) || analysis.true_peak_oversampling_factor == 0) {
    return false;
  }
  // An empty overview passes. Points are held to the file's duration: in a 10-second file a point
  // may end at 10.01 but not at 10.02.
  if (analysis.overview.size() > kMaxOverviewPoints ||
      !std::all_of(analysis.overview.begin(), analysis.overview.end(), [duration](const auto& p) {
        return span_within(p.start_seconds, p.end_seconds, duration) && finite(p.peak_dbfs) &&
               finite(p.rms_dbfs);
      })) {
    return false;
  }
  // A marker's value and threshold may each be null, while its start and end are required.
  if (analysis.issue_markers.size() > kMaxIssueMarkers ||
      !std::all_of(analysis.issue_markers.begin(), analysis.issue_markers.end(),
                   [duration](const auto& m) {
                     return span_within(m.start_seconds, m.end_seconds, duration) &&
                            finite_or_null(m.value) && finite_or_null(m.threshold);
                   })) {
    return false;
  }
  return !analysis.musical_analysis ||
         musical_analysis_is_valid(*analysis.musical_analysis, duration);
}

// The && chain stops at the first failure, so the walk through the analysis, the longest test,
// comes last and is skipped for an entry already refused. The score range includes both 0 and 10,
// and an entry without an export check passes that test.
bool imported_entry_is_valid(const storage::AnalysisHistoryEntry& entry) {
  return !storage::is_blank(entry.path) && storage::is_page_time(entry.created_at_ms) &&
         text_within(entry.file_name, kMaxFileNameChars) && is_one_of(entry.format, kFormats) &&
         is_one_of(entry.target_id, kTargetIds) && is_one_of(entry.status, kStatuses) &&
         within(entry.score, 0.0, 10.0) && text_within(entry.app_version, kMaxVersionChars) &&
         text_within(entry.scoring_version, kMaxVersionChars) &&
         entry.triggered_rules.size() <= kMaxTriggeredRules &&
         (!entry.export_check || entry.export_check->findings.size() <= kMaxExportFindings) &&
         analysis_values_are_valid(entry.analysis);
}

void check_imported_entry(const storage::AnalysisHistoryEntry& entry) {
  if (!imported_entry_is_valid(entry)) {
    throw dispatch::CommandError(dispatch::ErrorKind::InvalidInput,
                                 "Imported analysis history entry is invalid.");
  }
}

// The name is bounded like an entry's file name, the short descriptive texts like its version
// texts; an empty one is what the inspection gives for a file without it.
bool file_info_is_valid(const audio::decode::AudioFileInfo& file) {
  return length_within(file.file_name, kMaxFileNameChars) &&
         length_within(file.extension, kMaxVersionChars) &&
         length_within(file.format, kMaxVersionChars) &&
         length_within(file.format_label, kMaxVersionChars) &&
         length_within(file.codec, kMaxVersionChars);
}

}  // namespace quenbar::commands::history
