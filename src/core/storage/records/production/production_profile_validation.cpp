/*
 * Checks a production profile and stops at the first rule it breaks, so a normal return means that
 * all the checks passed. The whole-profile checks come first, then a walk over the assignments
 * gathers the DAWs and areas met so far and compares each area with the list that
 * required_workflow_areas gives for the project's intent. The profile is only read, and nothing is
 * kept between calls.
 */
#include "core/storage/records/production/production_profile_validation.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/storage/store/storage_error.hpp"

namespace quenbar::storage {
namespace {

// Being noreturn, a call ends the validation, so the code after each check can rely on the rule it
// tested.
[[noreturn]] void fail(const std::string& message) {
  throw StorageError::invalid_production_profile(message);
}

template <class T>
bool contains(const T& list, const typename T::value_type& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool is_instrumental(ProductionProjectIntent intent) {
  return intent == ProductionProjectIntent::Beat || intent == ProductionProjectIntent::Instrumental;
}

bool has_vocal_material(ProductionMaterialReadiness readiness) {
  return readiness == ProductionMaterialReadiness::VocalRecordings ||
         readiness == ProductionMaterialReadiness::VocalsAndStems;
}

}  // namespace

void validate_production_profile(const ProductionProfileSnapshot& profile) {
  if (profile.profile_version != ProductionProfileSnapshot::kCurrentVersion) {
    fail("unsupported profile version " + std::to_string(profile.profile_version));
  }
  const auto& assignments = profile.workflow_split.assignments;
  // Tested before the walk, so three assignments that also repeat a DAW are reported for their
  // number, not for the repeat.
  if (assignments.empty() || assignments.size() > 2) {
    fail("workflow must contain one or two DAW assignments");
  }
  if (is_instrumental(profile.project_intent) && has_vocal_material(profile.material_readiness)) {
    fail("vocal material does not apply to a beat or instrumental");
  }
  const auto required = required_workflow_areas(profile.project_intent);
  // Both lists span the whole split, so an area listed twice under one DAW is caught by the same
  // test as one shared by two DAWs.
  std::vector<ProductionDawId> daws_seen;
  std::vector<ProductionWorkflowArea> areas_seen;
  for (const ProductionWorkflowAssignment& assignment : assignments) {
    if (contains(daws_seen, assignment.daw_id)) {
      fail("each DAW can appear only once");
    }
    daws_seen.push_back(assignment.daw_id);
    if (assignment.areas.empty()) {
      fail("every DAW must own at least one workflow area");
    }
    for (ProductionWorkflowArea area : assignment.areas) {
      if (!contains(required, area)) {
        fail("workflow contains an area that does not apply to the intent");
      }
      if (contains(areas_seen, area)) {
        fail("each workflow area must belong to exactly one DAW");
      }
      areas_seen.push_back(area);
    }
  }
  // Every area seen is required and none repeats, so equal counts mean equal sets.
  if (areas_seen.size() != required.size()) {
    // For example, with three areas required and a split naming two of them, the walk accepts both
    // and the gap shows only here, as 2 against 3.
    fail("workflow does not cover every required area");
  }
}

}  // namespace quenbar::storage
