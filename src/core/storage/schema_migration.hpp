#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "core/json/value.hpp"

namespace quenbar::storage {

inline constexpr std::size_t kMigratedCustomItemLimit = 50;

// The checklist part of the upgrade of an older document, on one project's stored
// releaseReadiness: the manual items become the sixteen defaults (keeping the marks of the first
// old item with each default id), blank custom items are dropped and the rest cut to 50.
// Cannot fail; a value that is not a readiness object is left alone.
void migrate_release_readiness(json::Value& readiness);

// The upgrade of one stored project; reference_ids are the ids of the stored references.
void migrate_track_project(json::Value& project, const std::set<std::string>& reference_ids);

}  // namespace quenbar::storage
