// A complete, valid history entry to start test cases from.
#pragma once

#include <string>
#include <utility>

#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/json/value.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"

namespace quenbar::storage::testing {

// The measurement of a 30-second stereo file with every optional part present.
inline audio::metrics::AudioAnalysisResult sample_analysis() {
  namespace mi = audio::musical_inspector;
  // The numbers are literals chosen to agree with one another, so changing one of them may call
  // for changing its partners.
  audio::metrics::AudioAnalysisResult a;
  a.sample_rate = 48000;
  a.channels = 2;
  // Frames count one sample per channel: 48000 per second times 30.0 seconds gives 1440000,
  // whatever the channel count.
  a.sample_frames = 1440000;
  a.duration_seconds = 30.0;
  a.sample_peak = 0.9;
  // 20 * log10(0.9) is about -0.92, so the linear and decibel peaks describe the same level.
  a.sample_peak_dbfs = -0.92;
  a.rms = 0.2;
  // 20 * log10(0.2) is about -13.98.
  a.rms_dbfs = -13.98;
  a.integrated_lufs = -9.5;
  a.true_peak = 0.95;
  // 20 * log10(0.95) is about -0.45. The true peak lies above the sample peak of 0.9, as a peak
  // between samples can.
  a.true_peak_dbtp = -0.45;
  a.true_peak_oversampling_factor = 4;
  a.loudness_range_lu = 5.2;
  a.stereo_correlation = 0.8;
  // Two segments of 15 seconds cover the 30 seconds without a gap, and the -0.92 in the second
  // equals the peak of the whole file.
  a.overview = {{0.0, 15.0, -1.0, -14.0}, {15.0, 30.0, -0.92, -13.9}};
  a.issue_markers = {{audio::problem_map::AudioIssueKind::LeadingSilence,
                      audio::problem_map::AudioIssueSeverity::Info, 0.0, 0.25, -80.0, -60.0}};
  mi::MusicalAnalysisResult m;
  m.analyzed_seconds = 30.0;
  // The last list holds half and double of 120, the other tempos such a pulse could be counted at.
  m.bpm = mi::BpmEstimate{120.0, 0.8, {60.0, 240.0}};
  // A minor and C major share the same notes, so the second candidate is the relative major.
  m.key = mi::KeyEstimate{mi::PitchClass::A, mi::MusicalMode::Minor, 0.7,
                          mi::KeyCandidate{mi::PitchClass::C, mi::MusicalMode::Major}};
  m.loop_inspector.status = mi::LoopInspectionStatus::Attention;
  // 30 seconds at 120 beats per minute make 60 beats, which are 15 bars of four.
  m.loop_inspector.nearest_beats = 60;
  m.loop_inspector.nearest_bars = 15;
  m.loop_inspector.timing_drift_ms = 3.0;
  m.loop_inspector.timing_tolerance_ms = 12.0;
  m.loop_inspector.boundary_discontinuity = 0.01;
  m.loop_inspector.boundary_threshold = 0.08;
  // The 4.0 is the distance between the two section levels, -12.0 and -16.0.
  m.energy_profile = mi::EnergyProfile{{{0.0, 15.0, -16.0, 0.6}, {15.0, 30.0, -12.0, 1.0}}, 4.0, 1};
  // The sections hold 30 and 60 transients, 90 in all. Over 30 seconds that is 3.0 per second, and
  // 0.5 is the first section's count relative to the second.
  m.transient_profile =
      mi::TransientProfile{{{0.0, 15.0, 30, 0.5}, {15.0, 30.0, 60, 1.0}}, 3.0, 90};
  a.musical_analysis = m;
  return a;
}

// An entry as the interface stores one, with every member set.
inline AnalysisHistoryEntry sample_entry() {
  AnalysisHistoryEntry e;
  // The middle number repeats created_at_ms below.
  e.id = "analysis-1000-0";
  e.path = "/music/Track.wav";
  e.file_name = "Track.wav";
  e.format = "wav";
  e.target_id = "streaming";
  e.score = 8.7;
  e.status = "improve";
  e.created_at_ms = 1000;
  e.analysis = sample_analysis();
  // Initialised by position, so the order must follow the members of AudioFileInfo. The size is
  // 1440000 frames of two 3-byte samples, 8640000 bytes, plus a 44-byte WAV header.
  e.file_info = audio::decode::AudioFileInfo{"/music/Track.wav",
                                             "Track.wav",
                                             "wav",
                                             "wav",
                                             "WAV",
                                             "PCM 24-bit",
                                             8640044,
                                             30.0,
                                             48000,
                                             2,
                                             24,
                                             1440000};
  // The actual value is free-form JSON and repeats the integrated loudness of the analysis, -9.5.
  e.triggered_rules = {HistoryRuleResult{"loudness-hot", "integratedLufs", "warning",
                                         "assessment.loudness.hot", -1.0, json::Value(-9.5),
                                         "-14 LUFS", "Louder than the target."}};
  e.primary_recommendation_key = "assessment.loudness.action";
  e.export_check = HistoryExportCheck{"pass",
                                      1,
                                      0,
                                      {HistoryExportFinding{"sample-rate",
                                                            "sampleRate",
                                                            "pass",
                                                            "exportChecker.finding.sampleRateOk",
                                                            {{"rate", "48000"}}}}};
  e.app_version = "1.0.0";
  e.scoring_version = "technical-score-1";
  return e;
}

// What the page sends to add the sample entry, for a file at `path`.
inline NewAnalysisHistoryEntry new_entry(std::string path = "/music/Track.wav") {
  const AnalysisHistoryEntry sample = testing::sample_entry();
  // The id and creation time of the sample are not carried over, since a new entry has neither
  // until it is stored.
  NewAnalysisHistoryEntry entry;
  entry.path = std::move(path);
  entry.file_name = sample.file_name;
  entry.format = sample.format;
  entry.target_id = sample.target_id;
  entry.score = sample.score;
  entry.status = sample.status;
  entry.analysis = sample.analysis;
  entry.file_info = *sample.file_info;
  // Taken from entry.path because the parameter has been moved from. Both paths must name the same
  // file, while file_name stays "Track.wav" for any argument.
  entry.file_info.path = entry.path;
  entry.triggered_rules = sample.triggered_rules;
  entry.primary_recommendation_key = sample.primary_recommendation_key;
  // Optional in a stored entry but required in a new one, like file_info above. The dereference
  // relies on sample_entry setting both.
  entry.export_check = *sample.export_check;
  entry.app_version = sample.app_version;
  entry.scoring_version = sample.scoring_version;
  return entry;
}

}  // namespace quenbar::storage::testing
