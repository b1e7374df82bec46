/*
 * Gathers pointers to the parts of a project that plan validation reads, and runs the creative
 * checks with them. A fresh view is built for each check, so it reflects the project as it stands
 * at that moment. A broken rule either reaches the caller as an exception or, for the musical
 * insight alone, becomes a plain false.
 */
#include "core/storage/records/projects/project_creative_validation.hpp"

#include "core/storage/records/creative/creative_brief_validation.hpp"
#include "core/storage/records/production/production_profile_validation.hpp"
#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {

PlanProjectView plan_project_view(const TrackProject& project) {
  PlanProjectView view;
  // The address is that of the value inside the optional, so resetting the optional leaves a held
  // view dangling; an absent member becomes null.
  view.profile = project.production_profile ? &*project.production_profile : nullptr;
  view.brief = project.creative_brief ? &*project.creative_brief : nullptr;
  view.version_entries.reserve(project.versions.size());
  for (const TrackProjectVersion& version : project.versions) {
    view.version_entries.push_back(&version.history_entry);
  }
  const auto& final_id = project.release_readiness.final_analysis_id;
  view.final_analysis_id = final_id ? &*final_id : nullptr;
  return view;
}

void validate_project_creative_members(const TrackProject& project) {
  if (project.creative_brief) {
    validate_creative_brief(*project.creative_brief);
  }
  if (project.production_profile) {
    validate_production_profile(*project.production_profile);
  }
  if (project.production_plan) {
    validate_production_plan(*project.production_plan, plan_project_view(project));
  }
}

bool musical_insight_still_holds(const TrackProject& project) {
  if (!project.production_plan || !project.production_plan->musical_insight) {
    return false;
  }
  try {
    validate_musical_insight(*project.production_plan->musical_insight, plan_project_view(project));
  } catch (const StorageError&) {
    // Only StorageError counts as a failed rule; other exceptions, such as running out of memory,
    // still reach the caller.
    return false;
  }
  return true;
}

}  // namespace quenbar::storage
