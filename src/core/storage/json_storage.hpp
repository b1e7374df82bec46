#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/analysis_history_entry.hpp"
#include "core/storage/app_settings.hpp"
#include "core/storage/app_storage_data.hpp"
#include "core/storage/current_session.hpp"
#include "core/storage/file_system.hpp"
#include "core/storage/recent_file.hpp"

namespace quenbar::storage {

inline constexpr const char* kMainFileName = "quenbar.storage.json";
inline constexpr const char* kBackupFileName = "quenbar.storage.backup.json";
inline constexpr const char* kCorruptFileName = "quenbar.storage.corrupt.json";
inline constexpr const char* kLegacyMainFileName = "corvelanthis.storage.json";
inline constexpr const char* kLegacyBackupFileName = "corvelanthis.storage.backup.json";
inline constexpr const char* kLegacyCorruptFileName = "corvelanthis.storage.corrupt.json";

inline constexpr std::size_t kRecentFileLimit = 20;
inline constexpr std::size_t kAnalysisHistoryLimit = 100;

// The stored document of one storage directory. It keeps nothing between calls: every reading
// method loads the whole file, every changing method loads, changes and saves the whole
// document. Commands make one per call and rely on running one at a time. Every method throws
// StorageError.
class JsonStorage {
 public:
  explicit JsonStorage(std::filesystem::path directory, FileSystem& fs = real_file_system());

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path main_path() const { return directory_ / kMainFileName; }
  std::filesystem::path backup_path() const { return directory_ / kBackupFileName; }
  std::filesystem::path corrupt_path() const { return directory_ / kCorruptFileName; }

  // The document: restored from the backup when the main file is damaged, missing or blank;
  // upgraded (and saved) when its schema is older; validated. Nothing stored gives the
  // document of a new store, which is not written.
  AppStorageData load() const;

  // Validates, keeps the previous main file as the backup when it still reads as a document,
  // then replaces the main file.
  void save(const AppStorageData& data) const;

  // The backup's document, after putting it in the main file's place (the replaced main file
  // is kept as the corrupt copy). None when there is no backup or it is blank.
  std::optional<AppStorageData> recover_from_backup() const;

  // Copies the files kept under the legacy names once, while the store has neither a main
  // file nor a backup. Answers whether anything was copied.
  bool migrate_legacy_storage(const std::optional<std::filesystem::path>& legacy_directory) const;

  // The in-place upgrade of a document of an older schema (schemaVersion is left to the caller).
  static void migrate_to_current_schema(AppStorageData& data);

  // Settings, current session and recent files.
  AppSettings save_settings(const AppSettings& settings) const;
  std::vector<RecentFile> add_recent_file(std::string path, std::uint64_t now_ms) const;
  CurrentSession open_recent_file(std::string path) const;
  std::vector<RecentFile> load_recent_files() const;
  std::vector<RecentFile> clear_recent_files() const;
  CurrentSession load_current_session() const;
  CurrentSession clear_current_session() const;

  // The analysis history, most recent addition first, at most 100 entries. Add and import
  // trim the path before anything is read, give the entry a new id, put it first and answer
  // the whole list.
  std::vector<AnalysisHistoryEntry> load_analysis_history() const;
  std::vector<AnalysisHistoryEntry> clear_analysis_history() const;
  std::vector<AnalysisHistoryEntry> add_analysis_history_entry(NewAnalysisHistoryEntry entry,
                                                               std::uint64_t now_ms) const;
  // Removes every entry with exactly this id; none is HistoryEntryNotFound.
  std::vector<AnalysisHistoryEntry> delete_analysis_history_entry(const std::string& id) const;
  // Keeps the entry's createdAtMs; its file info takes the trimmed path too.
  std::vector<AnalysisHistoryEntry> import_analysis_history_entry(AnalysisHistoryEntry entry,
                                                                  std::uint64_t now_ms) const;

 private:
  // Whether the main file currently reads as a document; its bytes go to `raw`.
  bool main_file_is_document(std::string& raw) const;

  std::filesystem::path directory_;
  FileSystem* fs_;
  // The bytes of the main file as this object last read and parsed them, so that the save
  // that follows a load need not parse the same bytes a second time.
  mutable std::optional<std::string> parsed_main_bytes_;
};

}  // namespace quenbar::storage
