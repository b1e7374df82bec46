#pragma once

#include "core/storage/document/app_storage_data.hpp"

namespace quenbar::storage {

// Any document older than version 10 to 10: every history entry (of the list and of each
// project version) is upgraded, and each project is repaired against the reference library
// (migrate_track_project). Settings, recent files, the session, the references and the
// ear-training progress stay as read.
void upgrade_to_schema_10(AppStorageData& data);

}  // namespace quenbar::storage
