#pragma once

#include "core/audio/metrics/audio_analysis_result.hpp"
#include "core/storage/records/history/analysis_history_entry.hpp"

// The bounds an imported history entry must keep before it is stored. The entry comes from a
// report file the user chose, so every member that the views and later computations rely on
// is bounded here; the interface's own check of the file is not relied on.
namespace quenbar::commands::history {

// Whether the measurement's values are finite and within the spans the views assume.
bool analysis_values_are_valid(const audio::metrics::AudioAnalysisResult& analysis);

// Whether the whole entry passes: its texts, enumerations, score, time, list sizes and
// analysis.
bool imported_entry_is_valid(const storage::AnalysisHistoryEntry& entry);

// Throws dispatch::CommandError "Imported analysis history entry is invalid." for an entry
// that does not pass. Every whole entry the page sends is held to these bounds.
void check_imported_entry(const storage::AnalysisHistoryEntry& entry);

// Whether the texts of a file's stored metadata keep the bounds of an entry's texts.
bool file_info_is_valid(const audio::decode::AudioFileInfo& file);

}  // namespace quenbar::commands::history
