/*
 * Edits the history entries inside a JSON project in place, passing each through a typed record
 * and the callback. A project without a `versions` array is left alone.
 */
#include "core/storage/version_history_entries.hpp"

#include "core/json/record.hpp"
#include "core/storage/json_members.hpp"

namespace quenbar::storage {

void for_each_version_history_entry(json::Value& project,
                                    const std::function<void(AnalysisHistoryEntry&)>& change) {
  json::Value* versions = members::find(project, "versions");
  if (versions == nullptr || !versions->is_array()) {
    return;
  }
  for (json::Value& version : versions->as_array()) {
    json::Value* stored = members::find(version, "historyEntry");
    if (stored == nullptr) {
      continue;
    }
    // A throw here or in `change` leaves earlier versions already rewritten.
    AnalysisHistoryEntry entry = json::read<AnalysisHistoryEntry>(*stored);
    change(entry);
    *stored = json::write(entry);
  }
}

}  // namespace quenbar::storage
