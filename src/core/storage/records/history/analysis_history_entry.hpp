#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/decode/audio_file_info.hpp"
#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/json/record.hpp"
#include "core/storage/records/history/history_export_check.hpp"
#include "core/storage/records/history/history_rule_result.hpp"

namespace quenbar::storage {

// What an entry written before the version members existed reads as.
inline std::string legacy_app_version() {
  return "unknown";
}
inline std::string legacy_scoring_version() {
  return "legacy-1";
}

// One kept track check: the history's element, also held by every project version and
// carried by a JSON analysis report.
struct AnalysisHistoryEntry {
  std::string id;
  std::string path;
  std::string file_name;
  std::string format;
  std::string target_id;
  double score = 0.0;
  std::string status;
  std::uint64_t created_at_ms = 0;
  audio::metrics::AudioAnalysisResult analysis;
  std::optional<audio::decode::AudioFileInfo> file_info;
  std::vector<HistoryRuleResult> triggered_rules;
  std::optional<std::string> primary_recommendation_key;
  std::optional<HistoryExportCheck> export_check;
  std::string app_version = legacy_app_version();
  std::string scoring_version = legacy_scoring_version();

  bool operator==(const AnalysisHistoryEntry&) const = default;
};

// The check the interface sends to be stored: the entry without its id and time, with the
// file info and the export check required. Only ever read.
struct NewAnalysisHistoryEntry {
  std::string path;
  std::string file_name;
  std::string format;
  std::string target_id;
  double score = 0.0;
  std::string status;
  audio::metrics::AudioAnalysisResult analysis;
  audio::decode::AudioFileInfo file_info;
  std::vector<HistoryRuleResult> triggered_rules;
  std::optional<std::string> primary_recommendation_key;
  HistoryExportCheck export_check;
  std::string app_version;
  std::string scoring_version;
};

// Nine required keys; the six others have defaults so that entries written before they existed
// still read. A blank version text reads as it is: only the schema upgrade replaces it.
inline auto json_record(json::Tag<AnalysisHistoryEntry>) {
  using E = AnalysisHistoryEntry;
  return json::record(
             "AnalysisHistoryEntry", json::required("id", &E::id), json::required("path", &E::path),
             json::required("fileName", &E::file_name), json::required("format", &E::format),
             json::required("targetId", &E::target_id), json::required("score", &E::score),
             json::required("status", &E::status), json::required("createdAtMs", &E::created_at_ms),
             json::required("analysis", &E::analysis), json::optional("fileInfo", &E::file_info),
             json::defaulted("triggeredRules", &E::triggered_rules),
             json::optional("primaryRecommendationKey", &E::primary_recommendation_key),
             json::optional("exportCheck", &E::export_check),
             json::defaulted("appVersion", &E::app_version, legacy_app_version()),
             json::defaulted("scoringVersion", &E::scoring_version, legacy_scoring_version()))
      .no_array_form();
}

// Read only: the core never writes this record, so its written form is never used.
inline auto json_record(json::Tag<NewAnalysisHistoryEntry>) {
  using N = NewAnalysisHistoryEntry;
  return json::record(
             "NewAnalysisHistoryEntry", json::required("path", &N::path),
             json::required("fileName", &N::file_name), json::required("format", &N::format),
             json::required("targetId", &N::target_id), json::required("score", &N::score),
             json::required("status", &N::status), json::required("analysis", &N::analysis),
             json::required("fileInfo", &N::file_info),
             json::required("triggeredRules", &N::triggered_rules),
             json::optional("primaryRecommendationKey", &N::primary_recommendation_key),
             json::required("exportCheck", &N::export_check),
             json::required("appVersion", &N::app_version),
             json::required("scoringVersion", &N::scoring_version))
      .no_array_form();
}

}  // namespace quenbar::storage

// Compiled once, in history_storage.cpp.
QUENBAR_JSON_EXTERN_RECORD(quenbar::storage::AnalysisHistoryEntry);
