// Valid creative records to start test cases from.
#pragma once

#include "core/storage/records/production/production_plan_validation.hpp"

namespace quenbar::storage::testing {

// A beat made in one DAW.
inline ProductionProfileSnapshot beat_profile() {
  ProductionProfileSnapshot profile;
  const auto areas = required_workflow_areas(ProductionProjectIntent::Beat);
  profile.workflow_split.assignments = {{ProductionDawId::Other, {areas.begin(), areas.end()}}};
  return profile;
}

// The plan the profile calls for, without anchors.
inline ProductionPlanSnapshot plan_for(const ProductionProfileSnapshot& profile) {
  ProductionPlanSnapshot plan;
  plan.source_profile = profile;
  plan.steps = expected_production_plan_steps(plan);
  return plan;
}

}  // namespace quenbar::storage::testing
