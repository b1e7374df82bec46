// The analysis history in the storage engine.
#include <algorithm>

#include "core/json/record_text.hpp"
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/history/history_text.hpp"
#include "core/storage/store/storage_error.hpp"
#include "core/storage/store/text_normalization.hpp"

namespace quenbar::storage {

namespace {

// "{prefix}-{now}-{count}", the count taken before the insertion.
std::string history_entry_id(std::string_view prefix, std::uint64_t now_ms, std::size_t count) {
  // With now 1700000000000 and three entries already listed, the prefix "analysis" gives
  // "analysis-1700000000000-3".
  return std::string(prefix) + "-" + std::to_string(now_ms) + "-" + std::to_string(count);
}

// Puts the entry first and keeps the newest additions; answers whether the last one was cut off.
bool insert_first(std::vector<AnalysisHistoryEntry>& history, AnalysisHistoryEntry entry) {
  history.insert(history.begin(), std::move(entry));
  // A list of 100 grows to 101 here and is cut back to 100, so the oldest addition, at the end, is
  // the one that goes.
  if (history.size() > kAnalysisHistoryLimit) {
    history.resize(kAnalysisHistoryLimit);
    return true;
  }
  return false;
}

}  // namespace

std::vector<AnalysisHistoryEntry> JsonStorage::save_with_entry_first(
    const std::shared_ptr<AppStorageData>& data, AnalysisHistoryEntry entry) const {
  // Counted before the insertion, so it matches the entries in the previous text, which the edit
  // below is given.
  const std::size_t listed = data->analysis_history.size();
  const bool dropped_last = insert_first(data->analysis_history, std::move(entry));
  // This points into the document's own list, so the list must not change until the save has run
  // the edit.
  const AnalysisHistoryEntry& added = data->analysis_history.front();
  // The answer is copied first: once saved, the document goes back to the cache, where the next
  // change (of another thread too) takes it over.
  std::vector<AnalysisHistoryEntry> answer = data->analysis_history;
  // The document goes in twice, as the data to write and as the pointer to keep: remember_written
  // sees that both are the same object and hands it to the cache without copying it.
  save(
      *data,
      [&](std::string_view previous, bool& exact) {
        // Runs only when the main file was proven to hold this process's own text; otherwise the
        // save writes out the whole document, which already has the entry in front.
        return text_with_history_entry_first(previous, listed, added, dropped_last, exact);
      },
      data);
  return answer;
}

std::vector<AnalysisHistoryEntry> JsonStorage::load_analysis_history() const {
  return load_shared()->analysis_history;
}

std::vector<AnalysisHistoryEntry> JsonStorage::clear_analysis_history() const {
  const StoreLock lock = lock_for_change();
  // An own copy, loaded under the lock held until the return, so no other change can come between
  // this load and the save.
  AppStorageData data = load();
  data.analysis_history.clear();
  save(data);
  return data.analysis_history;
}

std::vector<AnalysisHistoryEntry> JsonStorage::add_analysis_history_entry(
    NewAnalysisHistoryEntry entry, std::uint64_t now_ms) const {
  std::string path = normalize_path_string(std::move(entry.path));
  const StoreLock lock = lock_for_change();
  // Needs the lock taken above. The document may have been taken out of the cache, so if a later
  // step throws, the next load reads the file again.
  const std::shared_ptr<AppStorageData> data = load_for_change();

  AnalysisHistoryEntry stored;
  stored.id = history_entry_id("analysis", now_ms, data->analysis_history.size());
  stored.path = std::move(path);
  stored.file_name = std::move(entry.file_name);
  stored.format = std::move(entry.format);
  stored.target_id = std::move(entry.target_id);
  stored.score = entry.score;
  stored.status = std::move(entry.status);
  stored.created_at_ms = now_ms;
  stored.analysis = std::move(entry.analysis);
  stored.file_info = std::move(entry.file_info);
  stored.triggered_rules = std::move(entry.triggered_rules);
  stored.primary_recommendation_key = std::move(entry.primary_recommendation_key);
  stored.export_check = std::move(entry.export_check);
  stored.app_version = std::move(entry.app_version);
  stored.scoring_version = std::move(entry.scoring_version);

  return save_with_entry_first(data, std::move(stored));
}

std::vector<AnalysisHistoryEntry> JsonStorage::delete_analysis_history_entry(
    const std::string& id) const {
  const StoreLock lock = lock_for_change();
  AppStorageData data = load();
  const auto removed = std::erase_if(data.analysis_history,
                                     [&id](const AnalysisHistoryEntry& e) { return e.id == id; });
  // An unknown id throws before the save, so the removal writes nothing.
  if (removed == 0) {
    throw StorageError::history_entry_not_found(id);
  }
  save(data);
  // The save was given no pointer to keep and caches a copy at most, so the list can be moved out
  // of this local document.
  return std::move(data.analysis_history);
}

std::vector<AnalysisHistoryEntry> JsonStorage::import_analysis_history_entry(
    AnalysisHistoryEntry entry, std::uint64_t now_ms) const {
  entry.path = normalize_path_string(std::move(entry.path));
  const StoreLock lock = lock_for_change();
  const std::shared_ptr<AppStorageData> data = load_for_change();

  // Replaces whatever id the entry came with.
  entry.id = history_entry_id("analysis-import", now_ms, data->analysis_history.size());
  if (entry.file_info) {
    // Copied, not moved, as the entry still needs its own path.
    entry.file_info->path = entry.path;
  }
  return save_with_entry_first(data, std::move(entry));
}

}  // namespace quenbar::storage

QUENBAR_JSON_INSTANTIATE_RECORD(quenbar::storage::AnalysisHistoryEntry);
