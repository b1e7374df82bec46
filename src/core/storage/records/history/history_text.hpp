#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/storage/records/history/analysis_history_entry.hpp"
#include "core/storage/store/spliced_text.hpp"

namespace quenbar::storage {

// The stored text of a document after `entry` was put first in its history, made from
// `previous`, the stored text (serialize_storage_data) of that document before the change,
// whose history held `listed` entries; `drop_last` when the last of them was cut off. Only the
// new entry is written; the rest is parts of `previous`, so that a long history is neither
// written anew nor copied for each check. None when `previous` is not laid out as the writer
// lays out a document with `listed` history entries. `exact` as for serialize_storage_data,
// given that `previous` was exact.
std::optional<SplicedText> text_with_history_entry_first(std::string_view previous,
                                                         std::size_t listed,
                                                         const AnalysisHistoryEntry& entry,
                                                         bool drop_last, bool& exact);

}  // namespace quenbar::storage
