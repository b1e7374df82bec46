#pragma once

#include <string>
#include <vector>

#include "core/commands/path_availability.hpp"
#include "core/dispatch/app_handle.hpp"
#include "core/json/record.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"

// The analysis history commands. Each storage-backed one obtains the storage, reads the clock
// when it stores, and calls one storage method; its answer is the method's list.
namespace quenbar::commands::history {

inline constexpr std::size_t kHistoryPathCheckLimit = 100;

// Whether one path of the history names a regular file now.
using HistoryPathAvailability = PathAvailability;

using History = std::vector<storage::AnalysisHistoryEntry>;

History load_analysis_history(const dispatch::AppHandle& app);
History clear_analysis_history(const dispatch::AppHandle& app);
History add_analysis_history_entry(const dispatch::AppHandle& app,
                                   storage::NewAnalysisHistoryEntry entry);
History delete_analysis_history_entry(const dispatch::AppHandle& app, const std::string& entry_id);
// Refuses an entry outside the import bounds with "Imported analysis history entry is
// invalid." before the storage is opened.
History import_analysis_history_entry(const dispatch::AppHandle& app,
                                      storage::AnalysisHistoryEntry entry);

// At most 100 texts; each trimmed, blank and repeated ones skipped, in order of first
// appearance. Symbolic links are followed; any failure to ask counts as unavailable.
std::vector<HistoryPathAvailability> check_analysis_history_paths(
    const std::vector<std::string>& paths, storage::FileSystem& files);

}  // namespace quenbar::commands::history
