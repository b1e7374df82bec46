#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/json/value.hpp"
#include "core/storage/history_audio_file_info.hpp"
#include "core/storage/history_export_check.hpp"
#include "core/storage/history_rule_result.hpp"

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
  std::optional<HistoryAudioFileInfo> file_info;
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
  HistoryAudioFileInfo file_info;
  std::vector<HistoryRuleResult> triggered_rules;
  std::optional<std::string> primary_recommendation_key;
  HistoryExportCheck export_check;
  std::string app_version;
  std::string scoring_version;
};

void from_json(const json::Value& value, AnalysisHistoryEntry& out);
json::Value to_json(const AnalysisHistoryEntry& entry);
void from_json(const json::Value& value, NewAnalysisHistoryEntry& out);

}  // namespace quenbar::storage
