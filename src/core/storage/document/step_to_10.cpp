/*
 * Brings a loaded document to version 10 in place: the history list is upgraded entry by entry,
 * then each project is repaired against the ids gathered from the reference library.
 */
#include "core/storage/document/step_to_10.hpp"

#include <string>
#include <vector>

#include "core/storage/records/history/history_entry_migration.hpp"

namespace quenbar::storage {

void upgrade_to_schema_10(AppStorageData& data) {
  for (AnalysisHistoryEntry& entry : data.analysis_history) {
    migrate_history_entry(entry);
  }
  std::vector<std::string> reference_ids;
  reference_ids.reserve(data.references.size());
  for (const ReferenceEntry& reference : data.references) {
    reference_ids.push_back(reference.id);
  }
  for (TrackProject& project : data.track_projects) {
    migrate_track_project(project, reference_ids);
  }
}

}  // namespace quenbar::storage
