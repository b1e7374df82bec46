#pragma once

#include <string_view>

#include "core/storage/records/production/production_plan_validation.hpp"
#include "core/storage/records/projects/track_project.hpp"

namespace quenbar::storage {

// What plan validation reads of this project: its profile, brief, versions and final analysis.
// Points into the project, which must outlive the view.
PlanProjectView plan_project_view(const TrackProject& project);

// The project's brief, then its profile, then its plan against the project, each when present.
// Throws the first StorageError found.
void validate_project_creative_members(const TrackProject& project);

// Whether the plan's musical insight still passes its rules against the project.
bool musical_insight_still_holds(const TrackProject& project);

}  // namespace quenbar::storage
