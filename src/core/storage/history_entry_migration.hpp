#pragma once

#include "core/json/value.hpp"

namespace quenbar::storage {

// Upgrades one stored analysis history entry written by an older schema, in place: a missing
// file info is rebuilt from the entry and its analysis, and blank version texts get their
// legacy values. Cannot fail; a value that is not an entry object is left alone.
void migrate_history_entry(json::Value& entry);

}  // namespace quenbar::storage
