#pragma once

#include <functional>

#include "core/json/value.hpp"
#include "core/storage/analysis_history_entry.hpp"

namespace quenbar::storage {

// Track projects are still carried as stored JSON values, but the history entry of each of
// their versions is a typed record: this reads every `versions[].historyEntry` of one project
// strictly (throwing json::Error like any record), lets `change` work on it, and writes it back
// in its declared form. Anything else of the project is left exactly as it was.
void for_each_version_history_entry(json::Value& project,
                                    const std::function<void(AnalysisHistoryEntry&)>& change);

}  // namespace quenbar::storage
