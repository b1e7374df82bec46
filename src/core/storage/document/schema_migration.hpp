#pragma once

#include <cstdint>
#include <span>

#include "core/storage/document/app_storage_data.hpp"
#include "core/storage/records/projects/release_readiness.hpp"
#include "core/storage/records/projects/track_project.hpp"

// The upgrade of documents written by an older schema, as ordered steps. The records' own
// upgrades (migrate_history_entry, migrate_track_project, migrate_release_readiness) live with
// the records; a step applies them to the whole document.
namespace quenbar::storage {

// One step of the upgrade: changes, in place, a document of a version below `to_version` (and
// not below the previous step's) into one of `to_version`. A step cannot fail: it only clears,
// drops or rebuilds what no longer fits.
struct SchemaStep {
  std::uint32_t to_version;
  void (*apply)(AppStorageData& data);
};

// The steps in the order they run; the last reaches kCurrentSchemaVersion. A new schema adds
// one step at the end.
std::span<const SchemaStep> schema_steps();

// Runs in order every step a document read as `stored_version` still needs; none for the
// current version. schemaVersion is left to the caller.
void run_schema_steps(AppStorageData& data, std::uint32_t stored_version);

}  // namespace quenbar::storage
