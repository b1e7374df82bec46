/*
 * Reads and edits the musicalInsight member of a plan kept as raw JSON, and tests an analis result
 * for a profile; an absent member and a null one both mean there is no insight source.
 */
#include "core/storage/project_creative_members.hpp"

#include "core/storage/json_members.hpp"

namespace quenbar::storage {

bool plan_has_insight(const ProductionPlanSnapshot& plan) {
  return members::is_set(plan, "musicalInsight");
}

const std::string* plan_insight_source(const ProductionPlanSnapshot& plan) {
  const json::Value* insight = members::find(plan, "musicalInsight");
  if (insight == nullptr || insight->is_null()) {
    return nullptr;
  }
  return members::find_string(*insight, "sourceHistoryEntryId");
}

void drop_plan_insight(ProductionPlanSnapshot& plan) {
  // Only an existing member is overwritten, so a plan without one does not gain a null key.
  if (json::Value* insight = members::find(plan, "musicalInsight")) {
    *insight = json::Value();
  }
}

bool has_measured_musical_profile(const audio::metrics::AudioAnalysisResult& analysis) {
  const auto& musical = analysis.musical_analysis;
  return musical && (musical->energy_profile || musical->transient_profile);
}

}  // namespace quenbar::storage
