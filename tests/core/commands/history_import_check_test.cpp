// The bounds of an imported history entry, each at its edge.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/commands/history/import_check.hpp"
#include "core/storage/records/history/history_fixture.hpp"

namespace quenbar::commands::history {
namespace {

using storage::AnalysisHistoryEntry;
using Change = std::function<void(AnalysisHistoryEntry&)>;

// One edit to a valid sample entry and the verdict expected after it. The name appears in the
// failure message and has no other effect.
struct Case {
  const char* name;
  Change change;
  bool valid;
};

// Returns a reference into the entry, so edits through it stick. The analysis must be present, so
// it cannot be used after musical_analysis has been reset.
audio::musical_inspector::MusicalAnalysisResult& musical(AnalysisHistoryEntry& e) {
  return *e.analysis.musical_analysis;
}

std::string repeated(const char* unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += unit;
  }
  return text;
}

// Every ordered comparison with NaN is false, so a check written as "below the minimum or above
// the maximum" would let it through. The NaN cases hold the check to refusing it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each case starts from a fresh sample, so edits never add up and the order of cases does not
// matter. A sample that was itself invalid would fail the cases expected to pass.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    AnalysisHistoryEntry entry = storage::testing::sample_entry();
    c.change(entry);
    EXPECT_EQ(imported_entry_is_valid(entry), c.valid) << c.name;
  }
}

TEST(HistoryImportCheckTest, EntryMembers) {
  // Lengths count letters, not bytes: 1024 two-byte letters pass and 1025 do not. They are also
  // taken before trimming, so 1020 letters and five blanks make 1025 and are refused. Blank
  // includes the no-break space. The path has no such limit, as 5000 letters pass. Format and
  // target must match exactly, so "WAV", "wav " and "Streaming" are refused. Lists of rules and
  // findings may hold 100 elements.
  std::vector<Case> cases = {
      {"sample", [](auto&) {}, true},
      {"blank path", [](auto& e) { e.path = " \u00a0"; }, false},
      {"long path", [](auto& e) { e.path = std::string(5000, 'p'); }, true},
      {"file name of 1024 letters", [](auto& e) { e.file_name = std::string(1024, 'a'); }, true},
      {"1020 letters and five blanks",
       [](auto& e) { e.file_name = std::string(1020, 'a') + "     "; }, false},
      {"1024 two-byte letters", [](auto& e) { e.file_name = repeated("\u00e9", 1024); }, true},
      {"1025 two-byte letters", [](auto& e) { e.file_name = repeated("\u00e9", 1025); }, false},
      {"blank file name", [](auto& e) { e.file_name = "   "; }, false},
      {"format WAV", [](auto& e) { e.format = "WAV"; }, false},
      {"format with blank", [](auto& e) { e.format = "wav "; }, false},
      {"format aiff", [](auto& e) { e.format = "aiff"; }, true},
      {"target Streaming", [](auto& e) { e.target_id = "Streaming"; }, false},
      {"unknown status", [](auto& e) { e.status = "good"; }, false},
      {"score 10", [](auto& e) { e.score = 10.0; }, true},
      {"score 10.01", [](auto& e) { e.score = 10.01; }, false},
      {"score -0", [](auto& e) { e.score = -0.0; }, true},
      {"score below 0", [](auto& e) { e.score = -0.01; }, false},
      {"score NaN", [](auto& e) { e.score = kNaN; }, false},
      {"app version of 128", [](auto& e) { e.app_version = std::string(128, 'v'); }, true},
      {"app version of 129", [](auto& e) { e.app_version = std::string(129, 'v'); }, false},
      {"blank app version", [](auto& e) { e.app_version = "\t"; }, false},
      {"scoring legacy-1", [](auto& e) { e.scoring_version = "legacy-1"; }, true},
      {"scoring of 129", [](auto& e) { e.scoring_version = std::string(129, 's'); }, false},
      {"100 rules", [](auto& e) { e.triggered_rules.resize(100); }, true},
      {"101 rules", [](auto& e) { e.triggered_rules.resize(101); }, false},
      {"no export check", [](auto& e) { e.export_check.reset(); }, true},
      {"100 findings", [](auto& e) { e.export_check->findings.resize(100); }, true},
      {"101 findings", [](auto& e) { e.export_check->findings.resize(101); }, false},
      {"id and file info are not examined",
       [](auto& e) {
         // An import is not refused for its id or its file info, so even an empty id and an
         // unknown format in the file info must pass here.
         e.id = "";
         e.file_info->format = "anything";
       },
       true},
      // The page reads the time as a double: beyond 2^53 - 1 it would not come back the same.
      {"time 0", [](auto& e) { e.created_at_ms = 0; }, true},
      {"time 2^53 - 1", [](auto& e) { e.created_at_ms = (std::uint64_t{1} << 53) - 1; }, true},
      {"time 2^53", [](auto& e) { e.created_at_ms = std::uint64_t{1} << 53; }, false},
      {"time 2^64 - 1",
       [](auto& e) { e.created_at_ms = std::numeric_limits<std::uint64_t>::max(); }, false},
  };
  // The target ids listed here are accepted in exactly this spelling, capitals included.
  for (const char* target :
       {"streaming", "spotify", "appleMusic", "yandexMusic", "youtube", "soundCloud", "shortVideo",
        "club", "cdMaster", "archiveMaster", "distributor"}) {
    // The lambda copies the pointer, and the string literal it points to lives as long as the
    // program. Capturing by reference would leave it dangling, because the cases run only after
    // this loop has ended.
    cases.push_back({target, [target](auto& e) { e.target_id = target; }, true});
  }
  run(cases);
}

TEST(HistoryImportCheckTest, AnalysisLevelsAndSpans) {
  using audio::problem_map::AudioIssueKind;
  using audio::problem_map::AudioIssueSeverity;
  // D is the entry's duration, 30 seconds in the sample. Spans may run past it by 0.01: an end at
  // 30.01 passes and one at 30.02 does not. An overview may hold 180 points and the marker list
  // 48. Optional measurements may be absent, but one that is present must be finite. Stereo
  // correlation is not held to -1..1, since 3.0 passes.
  run({
      {"sample rate 0", [](auto& e) { e.analysis.sample_rate = 0; }, false},
      {"no channels", [](auto& e) { e.analysis.channels = 0; }, false},
      {"negative duration", [](auto& e) { e.analysis.duration_seconds = -1.0; }, false},
      {"duration -0 with nothing measured along it",
       [](auto& e) {
         // Negative zero equals zero, so the duration itself is acceptable. The overview, markers
         // and musical analysis have to go because their spans were measured against 30 seconds
         // and would now lie beyond the end.
         e.analysis.duration_seconds = -0.0;
         e.analysis.overview.clear();
         e.analysis.issue_markers.clear();
         e.analysis.musical_analysis.reset();
       },
       true},
      {"infinite true peak", [](auto& e) { e.analysis.true_peak_dbtp = kInf; }, false},
      {"NaN rms", [](auto& e) { e.analysis.rms = kNaN; }, false},
      {"null loudness", [](auto& e) { e.analysis.integrated_lufs.reset(); }, true},
      {"NaN loudness range", [](auto& e) { e.analysis.loudness_range_lu = kNaN; }, false},
      {"correlation outside -1..1", [](auto& e) { e.analysis.stereo_correlation = 3.0; }, true},
      {"oversampling 0", [](auto& e) { e.analysis.true_peak_oversampling_factor = 0; }, false},
      {"frames not examined", [](auto& e) { e.analysis.sample_frames = 0; }, true},
      {"overview ends at D + 0.01", [](auto& e) { e.analysis.overview[1].end_seconds = 30.01; },
       true},
      {"overview ends at D + 0.02", [](auto& e) { e.analysis.overview[1].end_seconds = 30.02; },
       false},
      {"overview ends before start", [](auto& e) { e.analysis.overview[1].end_seconds = 14.0; },
       false},
      {"overview starts below 0", [](auto& e) { e.analysis.overview[0].start_seconds = -0.5; },
       false},
      {"overview NaN peak", [](auto& e) { e.analysis.overview[0].peak_dbfs = kNaN; }, false},
      {"180 overview points",
       [](auto& e) { e.analysis.overview.assign(180, e.analysis.overview[0]); }, true},
      {"181 overview points",
       [](auto& e) { e.analysis.overview.assign(181, e.analysis.overview[0]); }, false},
      {"48 markers",
       [](auto& e) { e.analysis.issue_markers.assign(48, e.analysis.issue_markers[0]); }, true},
      {"49 markers",
       [](auto& e) { e.analysis.issue_markers.assign(49, e.analysis.issue_markers[0]); }, false},
      {"marker past D + 0.01",
       [](auto& e) {
         // The start at 29.0 lies inside the track and the other values are ordinary, so the end
         // at 30.02 is the only reason for refusal.
         e.analysis.issue_markers.push_back(
             {AudioIssueKind::TrailingSilence, AudioIssueSeverity::Info, 29.0, 30.02, 1.0, 1.0});
       },
       false},
      {"marker with null value and threshold",
       [](auto& e) {
         // Both members are optional, so an absent value passes where the infinite threshold in
         // the next case is refused.
         e.analysis.issue_markers[0].value.reset();
         e.analysis.issue_markers[0].threshold.reset();
       },
       true},
      {"marker infinite threshold", [](auto& e) { e.analysis.issue_markers[0].threshold = -kInf; },
       false},
  });
}

TEST(HistoryImportCheckTest, MusicalAnalysis) {
  // The analysed span is limited by the smaller of the duration and 180 seconds, plus 0.01. The
  // 30-second sample can never reach the second limit, so the track is lengthened to 600 seconds:
  // 180.01 then passes and 180.02 does not.
  const auto ten_minutes = [](AnalysisHistoryEntry& e) { e.analysis.duration_seconds = 600.0; };
  // Several limits here differ at zero: the boundary threshold must be above it, while the
  // boundary discontinuity may equal it. Confidences are refused below 0 or above 1, and a
  // negative drift is refused although an absent one is accepted.
  run({
      {"no musical analysis", [](auto& e) { e.analysis.musical_analysis.reset(); }, true},
      {"180.01 of ten minutes",
       [&](auto& e) {
         ten_minutes(e);
         musical(e).analyzed_seconds = 180.01;
       },
       true},
      {"180.02 of ten minutes",
       [&](auto& e) {
         ten_minutes(e);
         musical(e).analyzed_seconds = 180.02;
       },
       false},
      {"30.01 of thirty seconds", [](auto& e) { musical(e).analyzed_seconds = 30.01; }, true},
      {"30.02 of thirty seconds", [](auto& e) { musical(e).analyzed_seconds = 30.02; }, false},
      {"negative analysed span", [](auto& e) { musical(e).analyzed_seconds = -0.1; }, false},
      {"tempo 40 and 240",
       [](auto& e) {
         // Both ends of the tempo range are included, and two alternatives are still allowed.
         musical(e).bpm->alternatives = {40.0, 240.0};
       },
       true},
      {"tempo 39.9", [](auto& e) { musical(e).bpm->value = 39.9; }, false},
      {"tempo confidence above 1", [](auto& e) { musical(e).bpm->confidence = 1.01; }, false},
      {"three alternatives",
       [](auto& e) {
         // Each of the three lies between 40 and 240, so it is their number alone that causes the
         // refusal.
         musical(e).bpm->alternatives = {60.0, 90.0, 120.0};
       },
       false},
      {"alternative 241", [](auto& e) { musical(e).bpm->alternatives = {241.0}; }, false},
      {"key confidence below 0", [](auto& e) { musical(e).key->confidence = -0.1; }, false},
      {"1000 beats and 250 bars",
       [](auto& e) {
         // Sets both counts to their largest accepted value at once. The next two cases go one
         // past each limit separately, so either check failing shows up by name.
         musical(e).loop_inspector.nearest_beats = 1000;
         musical(e).loop_inspector.nearest_bars = 250;
       },
       true},
      {"1001 beats", [](auto& e) { musical(e).loop_inspector.nearest_beats = 1001; }, false},
      {"251 bars", [](auto& e) { musical(e).loop_inspector.nearest_bars = 251; }, false},
      {"negative drift", [](auto& e) { musical(e).loop_inspector.timing_drift_ms = -1.0; }, false},
      {"null drift and tolerance",
       [](auto& e) {
         // A loop without a measured drift or tolerance is still valid.
         musical(e).loop_inspector.timing_drift_ms.reset();
         musical(e).loop_inspector.timing_tolerance_ms.reset();
       },
       true},
      {"boundary threshold 0", [](auto& e) { musical(e).loop_inspector.boundary_threshold = 0.0; },
       false},
      {"boundary discontinuity 0",
       [](auto& e) { musical(e).loop_inspector.boundary_discontinuity = 0.0; }, true},
  });
}

TEST(HistoryImportCheckTest, Profiles) {
  // The declared auto& return type matters: with plain auto the lambda would return a copy, and
  // the edits would never reach the entry.
  const auto energy = [](AnalysisHistoryEntry & e) -> auto& {
    return *musical(e).energy_profile;
  };
  // Works like the lambda above, and likewise needs the profile to be present in the sample.
  const auto transients = [](AnalysisHistoryEntry & e) -> auto& {
    return *musical(e).transient_profile;
  };
  // The energy sample has two segments, so peak index 2 is one past the last. Twelve copies of one
  // segment are accepted, which shows that segments need not follow one another in time. For
  // transients, the total must equal the sum of the segment counts: the sample holds 90, so 91 is
  // refused.
  run({
      {"energy without segments", [&](auto& e) { energy(e).segments.clear(); }, false},
      {"12 energy segments", [&](auto& e) { energy(e).segments.assign(12, energy(e).segments[0]); },
       true},
      {"13 energy segments", [&](auto& e) { energy(e).segments.assign(13, energy(e).segments[0]); },
       false},
      {"peak index at the count", [&](auto& e) { energy(e).peak_segment_index = 2; }, false},
      {"segment rms 0.5", [&](auto& e) { energy(e).segments[0].rms_dbfs = 0.5; }, false},
      {"segment rms -120", [&](auto& e) { energy(e).segments[0].rms_dbfs = -120.0; }, true},
      {"relative energy above 1", [&](auto& e) { energy(e).segments[0].relative_energy = 1.5; },
       false},
      {"dynamic range 120.5", [&](auto& e) { energy(e).dynamic_range_db = 120.5; }, false},
      {"energy segment past A + 0.01",
       [&](auto& e) {
         // Profile segments are bounded by the analysed span, not the duration: 20.02 is well
         // inside the 30-second track but exceeds 20 + 0.01.
         musical(e).analyzed_seconds = 20.0;
         energy(e).segments[1].end_seconds = 20.02;
       },
       false},
      {"total one more than the sum", [&](auto& e) { transients(e).total_events = 91; }, false},
      {"all counts 0",
       [&](auto& e) {
         // Silence is valid: with every segment at zero, a total of zero still matches the sum.
         for (auto& s : transients(e).segments) {
           s.event_count = 0;
         }
         transients(e).total_events = 0;
       },
       true},
      {"20000 events",
       [&](auto& e) {
         // The other segments together hold 60 events, so 19940 + 60 gives exactly the largest
         // accepted total of 20000.
         transients(e).segments[0].event_count = 19940;
         transients(e).total_events = 20000;
       },
       true},
      {"20001 events",
       [&](auto& e) {
         // Segment count and total rise together, so the sum still matches and only the limit of
         // 20000 can refuse the entry.
         transients(e).segments[0].event_count = 19941;
         transients(e).total_events = 20001;
       },
       false},
      {"101 events per second", [&](auto& e) { transients(e).events_per_second = 101.0; }, false},
      {"density below 0", [&](auto& e) { transients(e).segments[0].relative_density = -0.1; },
       false},
      {"no transient segments",
       [&](auto& e) {
         // The total is set to zero to match the sum over no segments, leaving the empty list as
         // the only reason for refusal.
         transients(e).segments.clear();
         transients(e).total_events = 0;
       },
       false},
  });
}

}  // namespace
}  // namespace quenbar::commands::history
