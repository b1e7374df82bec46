#pragma once

#include "core/storage/records/history/analysis_history_entry.hpp"

namespace quenbar::storage {

// Upgrades one history entry of a document written by an older schema, in place: a missing
// file info is rebuilt from the entry and its analysis, and blank version texts get their
// legacy values. Runs only while an older document loads.
void migrate_history_entry(AnalysisHistoryEntry& entry);

}  // namespace quenbar::storage
