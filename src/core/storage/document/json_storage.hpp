#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/records/ear_training/ear_training_progress.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"
#include "core/storage/records/settings/app_settings.hpp"
#include "core/storage/records/settings/current_session.hpp"
#include "core/storage/records/settings/recent_file.hpp"
#include "core/storage/store/atomic_write.hpp"
#include "core/storage/store/file_system.hpp"
#include "core/storage/store/spliced_text.hpp"
#include "core/storage/store/store_lock.hpp"

namespace quenbar::storage {

inline constexpr const char* kMainFileName = "quenbar.storage.json";
inline constexpr const char* kBackupFileName = "quenbar.storage.backup.json";
inline constexpr const char* kCorruptFileName = "quenbar.storage.corrupt.json";
inline constexpr const char* kLockFileName = "quenbar.storage.lock";
inline constexpr const char* kLegacyMainFileName = "corvelanthis.storage.json";
inline constexpr const char* kLegacyBackupFileName = "corvelanthis.storage.backup.json";
inline constexpr const char* kLegacyCorruptFileName = "corvelanthis.storage.corrupt.json";

inline constexpr std::size_t kRecentFileLimit = 20;
inline constexpr std::size_t kAnalysisHistoryLimit = 100;

class HeldTemporary;  // save_guards.hpp

// The stored document of one storage directory. Every reading method loads the whole document,
// every changing method loads, changes and saves the whole document under the store's lock
// (lock_for_change), so that changes made at once by other processes or threads wait for each
// other instead of being lost. A load of the main file exactly as this process last read or
// wrote it takes the document from the process's document_cache instead of parsing it again.
// Commands make one per call. Every method throws StorageError.
class JsonStorage {
 public:
  explicit JsonStorage(std::filesystem::path directory, FileSystem& fs);

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path main_path() const { return directory_ / kMainFileName; }
  std::filesystem::path backup_path() const { return directory_ / kBackupFileName; }
  std::filesystem::path corrupt_path() const { return directory_ / kCorruptFileName; }
  std::filesystem::path lock_path() const { return directory_ / kLockFileName; }

  // The document: restored from the backup when the main file is damaged, missing or blank;
  // upgraded (and saved) when its schema is older; validated. Nothing stored gives the
  // document of a new store, which is not written.
  AppStorageData load() const;

  // Validates, keeps the previous main file as the backup when it still reads as a document,
  // then replaces the main file, and removes the temporary files that failed saves left.
  void save(const AppStorageData& data) const;

  // The backup's document, after putting it in the main file's place (the replaced main file
  // is kept as the corrupt copy). None when there is no backup or it is blank.
  std::optional<AppStorageData> recover_from_backup() const;

  // Copies the files kept under the legacy names once, while the store has neither a main
  // file nor a backup. Answers whether anything was copied.
  bool migrate_legacy_storage(const std::optional<std::filesystem::path>& legacy_directory) const;

  // The in-place upgrade of a document of an older schema: every schema step in order, as the
  // oldest version needs (load runs only the steps past the stored version). schemaVersion is
  // left to the caller.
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

  // Track projects (track_project_storage.cpp, release_readiness_storage.cpp). Each answers the
  // whole project list, newest updatedAtMs first. Texts and paths are normalised before the
  // store is read; ids are compared exactly; every change stamps the project with now, re-sorts
  // the list and saves once. A failed check writes nothing.
  using Projects = std::vector<TrackProject>;
  Projects load_track_projects() const;
  Projects create_track_project(std::string name, std::uint64_t now_ms) const;
  Projects delete_track_project(const std::string& project_id) const;
  Projects rename_track_project(const std::string& project_id, std::string name,
                                std::uint64_t now_ms) const;
  Projects set_track_project_status(const std::string& project_id, TrackProjectStatus status,
                                    std::uint64_t now_ms) const;
  Projects update_track_project_notes(const std::string& project_id, std::string notes,
                                      std::uint64_t now_ms) const;
  Projects set_track_project_reference(const std::string& project_id,
                                       std::optional<std::string> reference_path,
                                       std::uint64_t now_ms) const;
  Projects set_track_project_reference_entry(const std::string& project_id,
                                             const std::optional<std::string>& reference_id,
                                             std::uint64_t now_ms) const;
  // An entry the project already holds (same id) answers the list unchanged, writing nothing.
  Projects add_project_version(const std::string& project_id, std::string label, std::string notes,
                               AnalysisHistoryEntry history_entry, std::uint64_t now_ms) const;
  Projects update_project_version(const std::string& project_id, const std::string& version_id,
                                  std::string label, std::string notes, std::uint64_t now_ms) const;
  Projects delete_project_version(const std::string& project_id, const std::string& version_id,
                                  std::uint64_t now_ms) const;
  Projects relink_project_version_source(const std::string& project_id,
                                         const std::string& version_id, std::string path,
                                         std::string file_name, std::string format,
                                         std::uint64_t now_ms) const;
  // A path the project already links answers the list unchanged, writing nothing.
  Projects add_project_linked_file(const std::string& project_id, std::string label,
                                   std::string path, std::uint64_t now_ms) const;
  Projects delete_project_linked_file(const std::string& project_id, const std::string& file_id,
                                      std::uint64_t now_ms) const;

  Projects add_project_custom_item(const std::string& project_id, std::string label,
                                   std::uint64_t now_ms) const;
  Projects update_project_custom_item(const std::string& project_id, const std::string& item_id,
                                      std::string label, bool enabled, bool completed,
                                      std::uint64_t now_ms) const;
  Projects delete_project_custom_item(const std::string& project_id, const std::string& item_id,
                                      std::uint64_t now_ms) const;
  Projects update_project_manual_item(const std::string& project_id, const std::string& item_id,
                                      bool enabled, bool completed, std::uint64_t now_ms) const;
  Projects set_project_final_analysis(const std::string& project_id,
                                      const std::optional<std::string>& history_entry_id,
                                      std::uint64_t now_ms) const;
  Projects reset_project_release_readiness(const std::string& project_id,
                                           std::uint64_t now_ms) const;

  // The creative direction of a project (project_creative_storage.cpp); none clears the member.
  // A given brief or profile is validated before the store is read; a brief or profile that
  // differs from the stored one (added, removed or changed) clears the plan. A given plan is
  // validated against the project it is to join.
  Projects set_project_creative_brief(const std::string& project_id,
                                      std::optional<CreativeBriefDraft> brief,
                                      std::uint64_t now_ms) const;
  Projects set_project_production_profile(const std::string& project_id,
                                          std::optional<ProductionProfileSnapshot> profile,
                                          std::uint64_t now_ms) const;
  Projects set_project_production_plan(const std::string& project_id,
                                       std::optional<ProductionPlanSnapshot> plan,
                                       std::uint64_t now_ms) const;

  // The reference library (reference_storage.cpp), newest updatedAtMs first. Checks of texts
  // and files come before the store is read; a failed check writes nothing.
  using References = std::vector<ReferenceEntry>;
  References load_references() const;
  References add_reference_entry(NewReferenceEntry entry, std::uint64_t now_ms) const;
  References update_reference_entry(const std::string& reference_id, std::string title,
                                    std::string artist, std::vector<std::string> tags,
                                    std::string comment, std::uint64_t now_ms) const;
  // Projects linked to the entry follow its new path (and are stamped).
  References relink_reference_entry(const std::string& reference_id, std::string path,
                                    std::string file_name, audio::decode::AudioFileInfo file,
                                    std::optional<audio::metrics::AudioAnalysisResult> analysis,
                                    std::uint64_t now_ms) const;
  // Projects linked to the entry keep its path as a free reference.
  References delete_reference_entry(const std::string& reference_id) const;

  // The ear-training progress. Recording validates the session before anything is read,
  // appends it unchanged and keeps the newest kEarTrainingSessionLimit.
  EarTrainingProgress load_ear_training_progress() const;
  EarTrainingProgress record_ear_training_session(const EarTrainingSessionRecord& session) const;
  EarTrainingProgress reset_ear_training_progress() const;

 private:
  // The common frame of a project change: load, find the project, change it, stamp it with
  // now, re-sort, save once and answer the list.
  Projects change_project(const std::string& project_id, std::uint64_t now_ms,
                          const std::function<void(TrackProject&)>& change) const;
  // Throws FileUnavailable unless the trimmed path names an existing regular file (links
  // followed; a path that cannot be examined counts as missing). Only asks for its status.
  void require_regular_file(const std::string& path) const;
  // The store's lock for one load-change-save, taken by every changing method before its
  // load (after checking its arguments) and held until its save is done. Creates the folder.
  StoreLock lock_for_change() const;
  // The store's lock for a load, which may write (a restored backup, an upgraded schema); none
  // while the folder is missing, as then nothing is read or written.
  StoreLock lock_for_load() const;

  // A save whose text may be made from the main file's text instead of the whole document:
  // when the main file is proven to hold exactly the writer's text of the document this process
  // kept, `edit` gets that text and gives the new one, mostly parts of it (or none, and the
  // document is written out in full).
  using TextEdit =
      std::function<std::optional<SplicedText>(std::string_view previous, bool& exact)>;
  // `kept`, when given, is `data` itself, handed to the document cache instead of a copy.
  void save(const AppStorageData& data, const TextEdit& edit,
            std::shared_ptr<AppStorageData> kept = nullptr) const;
  // The document as load gives it, shared with the cache when the cache keeps it, for a
  // reading method that answers only a part of it.
  std::shared_ptr<const AppStorageData> load_shared() const;
  // The document for a change, under the store's lock: the one the cache keeps is taken over
  // instead of copied when the main file still holds its text, as the save will keep the new
  // one.
  std::shared_ptr<AppStorageData> load_for_change() const;
  // The document the cache keeps for the main file seen with this identity, once the file's
  // bytes are compared equal to the kept text; null otherwise, and a kept text the file no
  // longer holds is dropped.
  std::shared_ptr<const AppStorageData> kept_document(const FileIdentity& seen) const;
  // Whether the main file, seen with this identity, holds exactly `text` now.
  bool main_file_holds(const std::string& text, const FileIdentity& seen) const;
  // Puts the entry first in the history (keeping the newest 100) and saves, writing only the
  // new entry's text when the main file's text is known; answers the history as saved. The
  // document is kept by the cache afterwards and must be neither changed nor read.
  std::vector<AnalysisHistoryEntry> save_with_entry_first(
      const std::shared_ptr<AppStorageData>& data, AnalysisHistoryEntry entry) const;

  // The steps of a save, in order (json_storage.cpp lists what each relies on).
  //
  // 1. The main file as a save found it: the kept text, when its bytes were compared equal to
  // it in this save, and then also, where the file system allows links, that same file under
  // the backup's temporary name, its bytes read through that name.
  struct VerifiedMain {
    std::shared_ptr<const std::string> text;
    bool own_text = false;
    std::optional<PreparedFile> linked;
  };
  VerifiedMain verify_main() const;
  // 2. The backup as a copy, when no link was made: the kept text (when given) written out, else
  // the main file's bytes once they read as a document, else nothing.
  void write_backup_copy(const std::string* kept_text, HeldTemporary& backup) const;
  // 3. The new text: `edit` (when given) applied to the kept text, else the whole document
  // written out; checked to read back unless the writer vouches for it.
  struct NewText;
  static NewText make_new_text(const AppStorageData& data, const TextEdit* edit,
                               const std::string* kept_text);
  // 4. The new text written and synced beside the main file while the backup (when there is
  // one) is put in place; `written` gets the new file's identity.
  HeldTemporary write_main_placing_backup(const NewText& text, HeldTemporary& backup,
                                          FileIdentity& written) const;
  // 6. Once the new main file is in place: the document kept for the next load or change, when
  // its text is exact and the main name still leads to the file just written.
  void remember_written(const AppStorageData& data, NewText& text, const FileIdentity& written,
                        std::shared_ptr<AppStorageData> kept) const;

  // Whether the main file currently reads as a document; its bytes go to `raw`.
  bool main_file_is_document(std::string& raw) const;

  std::filesystem::path directory_;
  FileSystem* fs_;
};

}  // namespace quenbar::storage
