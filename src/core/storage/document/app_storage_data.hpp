#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"
#include "core/storage/records/ear_training/ear_training_progress.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"
#include "core/storage/records/projects/track_project.hpp"
#include "core/storage/records/references/reference_entry.hpp"
#include "core/storage/records/settings/app_settings.hpp"
#include "core/storage/records/settings/current_session.hpp"
#include "core/storage/records/settings/recent_file.hpp"

namespace quenbar::storage {

inline constexpr std::uint32_t kCurrentSchemaVersion = 10;

// The whole stored document. Members are written in declaration order.
struct AppStorageData {
  std::uint32_t schema_version = kCurrentSchemaVersion;
  AppSettings settings;
  std::vector<RecentFile> recent_files;
  CurrentSession current_session;
  std::vector<AnalysisHistoryEntry> analysis_history;
  std::vector<TrackProject> track_projects;  // newest updatedAtMs first
  std::vector<ReferenceEntry> references;    // newest updatedAtMs first
  EarTrainingProgress ear_training_progress;

  friend bool operator==(const AppStorageData&, const AppStorageData&) = default;
};

// An absent schemaVersion reads as 1; settings, recentFiles and currentSession are required;
// the rest default to empty. Besides the object form, an array of the members by position is
// accepted.
inline auto json_record(json::Tag<AppStorageData>) {
  using D = AppStorageData;
  return json::record("AppStorageData", json::defaulted("schemaVersion", &D::schema_version, 1),
                      json::required("settings", &D::settings),
                      json::required("recentFiles", &D::recent_files),
                      json::required("currentSession", &D::current_session),
                      json::defaulted("analysisHistory", &D::analysis_history),
                      json::defaulted("trackProjects", &D::track_projects),
                      json::defaulted("references", &D::references),
                      json::defaulted("earTrainingProgress", &D::ear_training_progress));
}

// The stored file's text: pretty JSON, no trailing newline. When `exact` is given it tells
// whether the text parses back as this very document (see json::text::Fidelity); text that
// is not exact may fail to read back or read back as another document.
std::string serialize_storage_data(const AppStorageData& data, bool* exact = nullptr);
// Parses the whole text as a document. Throws json::Error (ParseError included).
AppStorageData parse_storage_data(std::string_view text);

}  // namespace quenbar::storage
