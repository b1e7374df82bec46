#pragma once

#include "core/storage/records/projects/release_readiness.hpp"
#include "core/storage/records/projects/track_project.hpp"

// The upgrade of documents written by an older schema: JsonStorage::migrate_to_current_schema,
// with migrate_release_readiness and migrate_track_project for the projects.
