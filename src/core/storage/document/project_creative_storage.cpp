// A project's creative brief, production profile and track plan in the storage engine.
#include "core/storage/document/json_storage.hpp"
#include "core/storage/records/creative/creative_brief_validation.hpp"
#include "core/storage/records/production/production_profile_validation.hpp"
#include "core/storage/records/projects/project_creative_validation.hpp"

namespace quenbar::storage {

JsonStorage::Projects JsonStorage::set_project_creative_brief(
    const std::string& project_id, std::optional<CreativeBriefDraft> brief,
    std::uint64_t now_ms) const {
  if (brief) {
    validate_creative_brief(*brief);
  }
  return change_project(project_id, now_ms, [&brief](TrackProject& project) {
    // The plan's creative context was copied from the old brief.
    if (project.creative_brief != brief) {
      project.production_plan.reset();
    }
    project.creative_brief = std::move(brief);
  });
}

JsonStorage::Projects JsonStorage::set_project_production_profile(
    const std::string& project_id, std::optional<ProductionProfileSnapshot> profile,
    std::uint64_t now_ms) const {
  if (profile) {
    validate_production_profile(*profile);
  }
  return change_project(project_id, now_ms, [&profile](TrackProject& project) {
    // The plan was built from the old profile.
    if (project.production_profile != profile) {
      project.production_plan.reset();
    }
    project.production_profile = std::move(profile);
  });
}

JsonStorage::Projects JsonStorage::set_project_production_plan(
    const std::string& project_id, std::optional<ProductionPlanSnapshot> plan,
    std::uint64_t now_ms) const {
  return change_project(project_id, now_ms, [&plan](TrackProject& project) {
    if (plan) {
      validate_production_plan(*plan, plan_project_view(project));
    }
    project.production_plan = std::move(plan);
  });
}

}  // namespace quenbar::storage
